/*
 * Checks how ClassListStudentBloc reads a student's class memberships from the local database.
 * store() writes membership and class rows through their DAOs from JSON, and fetch() sends one
 * FetchClassListStudentEvent to a fresh bloc and returns the loaded or error state it reaches. The
 * cases cover ordering by class, duplicate and deleted memberships, deleted classes, a student
 * with no rows, and a membership with no class id.
 */
#include "blocs/class_list_student/class_list_student_bloc.h"
#include "data/database/class_list_dao.h"
#include "data/database/class_list_student_dao.h"
#include "support/coroutine_runner.h"
#include "support/temp_workdir.h"

#include <gtest/gtest.h>

using test_support::await;

namespace {

struct ClassListTest : ::testing::Test {
    test_support::TempWorkdir workdir;

    // Memberships are stored before classes. The read happens later, so this order is not what the
    // tests depend on.
    void store(const Json &memberships, const Json &classes) {
        std::vector<ClassListStudentModel> m;
        for (const Json &row : memberships) m.push_back(ClassListStudentModel::fromJson(row));
        std::vector<ClassListModel> c;
        for (const Json &row : classes) c.push_back(ClassListModel::fromJson(row));
        await(ClassListStudentsDao::instance().insertClassListStudents(m));
        await(ClassListDao::instance().insertClassList(c));
    }

    // If neither state arrives in the default wait, the state that was reached is returned anyway,
    // and the caller's variant checks fail.
    ClassListStudentState fetch(std::int64_t studentId) {
        auto bloc = std::make_shared<ClassListStudentBloc>();
        bloc->add(FetchClassListStudentEvent{studentId});
        EXPECT_TRUE(test_support::waitUntil([&] {
            return std::holds_alternative<ClassListStudentLoadedState>(bloc->state()) ||
                   std::holds_alternative<ClassListStudentErrorState>(bloc->state());
        }));
        return bloc->state();
    }
};

// Student 5 has five memberships. Id 4 is deleted and dropped; id 6 belongs to student 6.
TEST_F(ClassListTest, LiveMembershipsComeInClassOrderEachWithItsClass) {
    store(Json::array({{{"id", 1}, {"class_list_id", 30}, {"student_id", 5}},
                       {{"id", 2}, {"class_list_id", 10}, {"student_id", 5}},
                       {{"id", 3}, {"class_list_id", 10}, {"student_id", 5}},  // the same class twice
                       {{"id", 4}, {"class_list_id", 20}, {"student_id", 5}, {"deleted_at", "2026-01-01"}},
                       {{"id", 5}, {"class_list_id", 40}, {"student_id", 5}},  // its class is deleted
                       {{"id", 6}, {"class_list_id", 10}, {"student_id", 6}}}),
          Json::array({{{"id", 10}, {"name", "Maths"}, {"code", "M-10"}},
                       {{"id", 30}, {"name", "Physics"}},
                       {{"id", 40}, {"name", "Gone"}, {"deleted_at", "2026-01-01"}}}));

    const auto state = fetch(5);
    const auto *loaded = std::get_if<ClassListStudentLoadedState>(&state);
    ASSERT_NE(loaded, nullptr);
    std::vector<std::int64_t> order;
    // Dereferencing class_list_id assumes every loaded membership has one. A missing id is
    // expected to fail the whole read, as the last test shows.
    for (const auto &m : loaded->classListStudents) order.push_back(*m.class_list_id);
    // Sorted by class id, the two class-10 memberships are both kept, and class 40 stays listed
    // although its class is deleted.
    EXPECT_EQ(order, (std::vector<std::int64_t>{10, 10, 30, 40}));
    EXPECT_EQ(loaded->classListStudents[0].class_list->name, "Maths");
    // Index 3 is the class-40 membership. Its class is attached as a default-constructed record
    // instead of being left out.
    EXPECT_EQ(loaded->classListStudents[3].class_list, ClassListModel{}) << "a deleted class gives an empty record";
}

TEST_F(ClassListTest, AStudentWithoutClassesGetsAnEmptyList) {
    const auto state = fetch(99);
    ASSERT_TRUE(std::holds_alternative<ClassListStudentLoadedState>(state));
    EXPECT_TRUE(std::get<ClassListStudentLoadedState>(state).classListStudents.empty());
}

// The second membership has no class_list_id, and the read fails as a whole instead of skipping
// that row.
TEST_F(ClassListTest, OneMembershipWithoutAClassFailsTheWholeRead) {
    store(Json::array({{{"id", 1}, {"class_list_id", 10}, {"student_id", 5}}, {{"id", 2}, {"student_id", 5}}}),
          Json::array({{{"id", 10}, {"name", "Maths"}}}));
    EXPECT_TRUE(std::holds_alternative<ClassListStudentErrorState>(fetch(5)));
}

}  // namespace

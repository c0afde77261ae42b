/*
 * Generates the large school's tables as ordered JSON arrays of rows. Names, codes and foreign
 * keys all follow from each row's id by modular arithmetic, cycling through the fixed name and
 * text arrays and through the ranges of the other tables. countsAt turns a scale into row counts,
 * with every count at least 1. build stamps all audit columns 30 days before `now`, and takes the
 * three small tables from the sample school.
 */
#include "large_school.h"

#include "bcrypt_hash.h"
#include "local_time_text.h"
#include "sample_school.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace large_school {
namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

struct Name {
    const char *text;
    const char *login;  // the same name as a username part
};

// Chosen by id % 12 in firstOf, so first names repeat every 12 ids.
constexpr std::array<Name, 12> firstNames{{
    {"Zoë", "zoë"}, {"Ana", "ana"}, {"Björn", "björn"}, {"Łukasz", "łukasz"}, {"Chloé", "chloé"}, {"Jürgen", "jürgen"},
    {"Siobhán", "siobhán"}, {"Nguyễn", "nguyễn"}, {"Dmitrij", "dmitrij"}, {"İlkay", "ilkay"}, {"Søren", "søren"},
    {"José", "josé"},
}};
// Chosen by (id / 7) % 12 in lastOf, so a last name holds for seven ids in a row before the next.
constexpr std::array<Name, 12> lastNames{{
    {"Okafor", "okafor"}, {"Núñez", "núñez"}, {"Åkesson", "åkesson"}, {"Wiśniewski", "wiśniewski"},
    {"Lefèvre", "lefèvre"}, {"Groß", "groß"}, {"Ó Briain", "óbriain"}, {"Trần", "trần"}, {"Čapek", "čapek"},
    {"Yılmaz", "yılmaz"}, {"Østergård", "østergård"}, {"García", "garcía"},
}};
constexpr std::array<const char *, 6> middleNames{{"María", "Adaeze", "Éloïse", "Ngọc", "Jörg", "Þóra"}};
constexpr std::array<const char *, 8> subjects{{"Mathématiques", "Physik für Anfänger", "Español Avanzado",
                                                "Histoire-Géographie", "Informatik", "Literatura Española",
                                                "Chimie organique", "Biología"}};
constexpr std::array<const char *, 6> questions{{
    "Résolvez l'équation suivante :\n3x² − 5x + 2 = 0\nJustifiez chaque étape et vérifiez vos solutions.",
    "Erklären Sie den Unterschied zwischen Geschwindigkeit und Beschleunigung.\nNennen Sie je ein Beispiel "
    "aus dem Alltag.\nWelche Einheiten haben beide Größen?",
    "Lee el siguiente párrafo y resume la idea principal en tres oraciones.\n«La educación es el arma más "
    "poderosa que puedes usar para cambiar el mundo.»\n¿Estás de acuerdo? Explica por qué.",
    "A train leaves at 08:15 and travels 240 km at 80 km/h.\nWhen does it arrive?\nExplain your reasoning "
    "and state any assumption you make.",
    "Décrivez les causes de la Révolution française.\nCitez au moins trois facteurs économiques et "
    "sociaux.\nQuel rôle a joué la crise financière de 1788 ?",
    "Escribe una función que devuelva el máximo de una lista.\n¿Qué ocurre si la lista está vacía?\n"
    "Analiza la complejidad de tu solución — en tiempo y en memoria.",
}};

// For example, scaled(20000, 0.001) is 20 and scaled(3000, 0.0001) rounds 0.3 to 0 and returns 1.
// Counts are never zero, which matters because other tables take ids modulo them.
int scaled(int count, double scale) { return std::max(1, static_cast<int>(std::lround(count * scale))); }

// Every row is created and last updated by user 1 at the shared stamp, and none is deleted.
void addAudit(Json &row, const std::string &stamp) {
    row["created_by"] = 1;
    row["created_at"] = stamp;
    row["updated_by"] = 1;
    row["updated_at"] = stamp;
    row["deleted_by"] = nullptr;
    row["deleted_at"] = nullptr;
}

// For id 15: firstNames[15 % 12 = 3] is Łukasz and lastNames[15 / 7 = 2] is Åkesson.
const Name &firstOf(int id) { return firstNames[static_cast<std::size_t>(id) % firstNames.size()]; }
const Name &lastOf(int id) { return lastNames[static_cast<std::size_t>(id / 7) % lastNames.size()]; }
// For example, code('U', 42) gives "U-000042". Ids of six or more digits are not padded, so
// 1234567 gives "U-1234567".
std::string code(char letter, int id) {
    std::string digits = std::to_string(id);
    return std::string(1, letter) + "-" + std::string(digits.size() < 6 ? 6 - digits.size() : 0, '0') + digits;
}

// Only id 1 gets a cost-10 hash of signInPassword. Every other id takes one of the eight cost-4
// hashes by id % 8. For id 1, firstOf gives "ana" and lastOf gives "okafor", so its username is
// "ana.okafor.1", the same as signInUsername. The trailing id keeps usernames unique although name
// pairs repeat. Every 50th account is inactive.
Json users(const Counts &counts, const std::string &stamp) {
    // Hashing 20 000 passwords would take minutes; the other accounts share cheap ones.
    std::vector<std::string> shared;
    for (int i = 0; i < 8; ++i) shared.push_back(marevo::demo::bcryptHash("pass-" + std::to_string(i), 4));
    const std::string known = marevo::demo::bcryptHash(signInPassword, 10);
    Json rows = Json::array();
    for (int id = 1; id <= counts.users; ++id) {
        Json row;
        row["id"] = id;
        row["user_code"] = code('U', id);
        row["username"] = std::string(firstOf(id).login) + "." + lastOf(id).login + "." + std::to_string(id);
        row["password"] = id == 1 ? known : shared[static_cast<std::size_t>(id) % shared.size()];
        row["email_address"] = std::string(firstOf(id).login) + "." + lastOf(id).login + std::to_string(id) +
                               "@large-school.example";
        row["is_active"] = id % 50 == 0 ? 0 : 1;
        addAudit(row, stamp);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Each student's user_id equals its id, so student n is linked to user n; countsAt gives both
// tables the same count. A prefix goes to every 9th student, a suffix to every 13th and a middle
// name to every 3rd.
Json students(const Counts &counts, const std::string &stamp) {
    Json rows = Json::array();
    for (int id = 1; id <= counts.students; ++id) {
        Json row;
        row["id"] = id;
        row["user_id"] = id;
        row["prefix"] = id % 9 == 0 ? Json("Ms.") : Json(nullptr);
        row["suffix"] = id % 13 == 0 ? Json("Jr.") : Json(nullptr);
        row["first_name"] = firstOf(id).text;
        row["middle_name"] = id % 3 == 0 ? Json(middleNames[static_cast<std::size_t>(id) % middleNames.size()])
                                         : Json(nullptr);
        row["last_name"] = lastOf(id).text;
        row["user_code"] = code('U', id);
        addAudit(row, stamp);
        rows.push_back(std::move(row));
    }
    return rows;
}

// For id 1 the name is subjects[1], grade 7 + 1 = 8, letter 'A' + 1 and the id: "Physik für
// Anfänger 8-B (1)". Teachers cycle through employee ids 500 to 699.
Json classes(const Counts &counts, const std::string &stamp) {
    Json rows = Json::array();
    for (int id = 1; id <= counts.classes; ++id) {
        Json row;
        row["id"] = id;
        row["name"] = std::string(subjects[static_cast<std::size_t>(id) % subjects.size()]) + " " +
                      std::to_string(7 + id % 6) + "-" + static_cast<char>('A' + id % 5) + " (" + std::to_string(id) + ")";
        row["code"] = code('C', id);
        row["school_year_id"] = 2;
        row["school_period_id"] = 1;
        row["teacher_employee_id"] = 500 + id % 200;
        addAudit(row, stamp);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Row id maps to class 1 + (id × 7) % classes and to student 1 + (id − 1) % students. With 3000
// classes, row 1 gives class 8 and student 1.
Json memberships(const Counts &counts, const std::string &stamp) {
    Json rows = Json::array();
    for (int id = 1; id <= counts.memberships; ++id) {
        Json row;
        row["id"] = id;
        row["class_list_id"] = 1 + (id * 7) % counts.classes;
        row["student_id"] = 1 + (id - 1) % counts.students;
        addAudit(row, stamp);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Start days run from 10 days before `now` (id % 30 = 0) to 19 days after it, with each exam
// ending two hours after its start. Each exam carries three distinct passwords built from its id.
Json exams(const Counts &counts, std::chrono::system_clock::time_point now, const std::string &stamp) {
    Json rows = Json::array();
    for (int id = 1; id <= counts.exams; ++id) {
        const auto start = now + std::chrono::hours(24 * (id % 30 - 10));
        const std::string tag = std::to_string(id);
        Json row;
        row["id"] = id;
        row["classlist_id"] = 1 + id % counts.classes;
        row["school_year_id"] = 2;
        row["term"] = std::string(id % 2 ? "Examen partiel n° " : "Prüfung Nr. ") + tag;
        row["start_date_time"] = marevo::demo::localTimeText(start);
        row["end_date_time"] = marevo::demo::localTimeText(start + 2h);
        row["time_limit"] = 90;
        row["minutes_used"] = nullptr;
        row["reopen_password"] = "réouvrir-" + tag;
        row["score"] = 100;
        row["time_limit_extension"] = 10;
        row["extension_password"] = "verlängern-" + tag;
        row["exam_password"] = "commencer-" + tag;
        row["exam_status_id"] = nullptr;
        row["transmission_status_id"] = 0;
        addAudit(row, stamp);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Items cycle through exams 1..exams, so 40 000 items over 2000 exams give 20 items per exam. The
// points come out as 5 + (id % 4) × 5, that is 5, 10, 15 or 20; id 1 gets 10.
Json examItems(const Counts &counts, const std::string &stamp) {
    Json rows = Json::array();
    for (int id = 1; id <= counts.items; ++id) {
        Json row;
        row["id"] = id;
        row["exam_id"] = 1 + (id - 1) % counts.exams;
        row["description"] = std::string(questions[static_cast<std::size_t>(id) % questions.size()]) +
                             "\n(Question " + std::to_string(id) + ")";
        row["points"] = 5 + id % 4 * 5;
        addAudit(row, stamp);
        row["response"] = nullptr;
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

// The braces follow the field order of Counts: users, students, memberships, classes, exams,
// items.
Counts countsAt(double scale) {
    return {scaled(20'000, scale), scaled(20'000, scale), scaled(120'000, scale),
            scaled(3'000, scale),  scaled(2'000, scale),  scaled(40'000, scale)};
}

// The stamp lies 30 days before `now`, and the sample school is built for the same `now`. Its
// three tables are moved out by name, and `at` throws if one is absent.
marevo::demo::SchoolTables build(double scale, std::chrono::system_clock::time_point now) {
    const Counts counts = countsAt(scale);
    const std::string stamp = marevo::demo::localTimeText(now - std::chrono::hours(24 * 30));
    marevo::demo::SchoolTables sample = marevo::demo::buildSampleSchool(now);
    return {
        {"users", users(counts, stamp)},
        {"students", students(counts, stamp)},
        {"class_list_students", memberships(counts, stamp)},
        {"class_list", classes(counts, stamp)},
        {"exams", exams(counts, now, stamp)},
        {"exam_items", examItems(counts, stamp)},
        {"school_periods", std::move(sample.at("school_periods"))},
        {"school_years", std::move(sample.at("school_years"))},
        {"student_credentials", std::move(sample.at("student_credentials"))},
    };
}

}  // namespace large_school

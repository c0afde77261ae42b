#include "platform/instance_lock.h"
#include "support/coroutine_runner.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

using State = InstanceLock::State;

struct InstanceLockTest : ::testing::Test {
    QTemporaryDir folder;
    const std::string path = folder.filePath("marevo.lock").toStdString();
};

TEST_F(InstanceLockTest, OneHolderAtATimeAndTheNextOnceItLetsGo) {
    auto first = std::make_optional<InstanceLock>(path);
    EXPECT_EQ(first->state(), State::taken);
    EXPECT_EQ(InstanceLock(path).state(), State::heldElsewhere);
    first.reset();
    EXPECT_EQ(InstanceLock(path).state(), State::taken);
}

TEST_F(InstanceLockTest, AFileLeftByAnEarlierRunIsNoHolder) {
    QFile left(QString::fromStdString(path));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write("4242\nmarevo\nsome-host\n");
    left.close();
    EXPECT_EQ(InstanceLock(path).state(), State::taken);
}

// Another process holds it until it ends, even when it is killed.
TEST_F(InstanceLockTest, AnotherProcessHoldsItUntilItIsKilled) {
    QProcess holder;
    // "held" once flock(1) has locked the shell's descriptor and ended: from then on the
    // shell (then sleep) is the only holder, so killing it lets the lock go.
    holder.start("sh", {"-c", "exec 9<>\"$0\" && flock -n 9 && echo held && exec sleep 60", QString::fromStdString(path)});
    ASSERT_TRUE(holder.waitForStarted());
    QByteArray said;
    ASSERT_TRUE(test_support::waitUntil([&] {
        said += holder.readAllStandardOutput();
        return said.contains("held");
    }));
    EXPECT_EQ(InstanceLock(path).state(), State::heldElsewhere);

    holder.kill();
    holder.waitForFinished();
    EXPECT_EQ(InstanceLock(path).state(), State::taken);
}

TEST_F(InstanceLockTest, AFolderThatCannotHoldTheFileIsUnavailableNotHeld) {
    EXPECT_EQ(InstanceLock(folder.filePath("missing/marevo.lock").toStdString()).state(), State::unavailable);
}

}  // namespace

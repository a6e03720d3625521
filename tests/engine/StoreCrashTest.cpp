/*
 * Kills a writing process at random moments and checks that the SQLite preference store keeps what
 * it had confirmed. Each round forks a child that counts upward in the store and sends each
 * confirmed number down a pipe; the parent reads until a random deadline, sends SIGKILL, drains
 * the pipe and reopens the file. One file serves all the rounds, so damage from one kill would
 * carry over into the next.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "services/sqlite/SqlitePreferenceStore.h"
#include "support/Files.h"
#include "support/ScratchDir.h"

using namespace bb;
using bb::test::ScratchDir;

namespace {

// The child: continue the count where the store stands, write a two-key record as a batch and then
// the counter, and report each counter value once the store says it is written.
[[noreturn]] void writeUntilKilled(const std::string& path, int ackFd) {
    auto store = SqlitePreferenceStore::open(path);
    int value = store->getInt("counter", 0);
    for (;;) {
        ++value;
        store->batch([&] {
            store->setInt("record_a", value);
            store->setString("record_b", std::to_string(value));
        });
        store->setInt("counter", value);
        // A timeout ends the child by a normal exit, which the parent tells from its own kill and
        // reports as a failure.
        if (!store->waitUntilWritten(std::chrono::seconds(10))) _exit(1);
        if (write(ackFd, &value, sizeof value) != sizeof value) _exit(1);
    }
}

// Reads acknowledgements until the deadline or end of file; returns the last one seen (or last).
int readAcks(int fd, int last, std::chrono::steady_clock::time_point deadline, bool untilEof) {
    char buf[4096];
    size_t pending = 0;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (!untilEof && left.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, untilEof ? 1000 : static_cast<int>(left.count())) <= 0) break;
        const ssize_t n = read(fd, buf + pending, sizeof buf - pending);
        if (n <= 0) break;
        pending += static_cast<size_t>(n);
        // A read may end inside an int. With 4-byte ints, 10 pending bytes hold 8 whole ones: the
        // newest value is copied from offset 4, and the 2 left over move to the front for the next
        // read.
        const size_t whole = pending / sizeof(int) * sizeof(int);
        if (whole > 0) std::memcpy(&last, buf + whole - sizeof(int), sizeof(int));
        std::memmove(buf, buf + whole, pending - whole);
        pending -= whole;
    }
    return last;
}

TEST(StoreCrash, KilledWriterNeverLosesAnAcknowledgedWrite) {
    constexpr int kKills = 50;
    ScratchDir dir;
    const std::string path = dir.file("preferences.db");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayMicros(0, 25000);  // includes kills during open

    int acknowledged = 0;
    int rounds = 0;
    for (; rounds < kKills; ++rounds) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writeUntilKilled(path, fds[1]);
        }
        // The parent must drop its copy of the write end, or the drain after the kill would never
        // meet end of file.
        close(fds[1]);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(delayMicros(rng));
        acknowledged = readAcks(fds[0], acknowledged, deadline, false);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited by itself in round " << rounds;
        acknowledged = readAcks(fds[0], acknowledged, {}, true);  // acks still in the pipe
        close(fds[0]);

        auto store = SqlitePreferenceStore::open(path);
        ASSERT_TRUE(store->isPersistent());
        ASSERT_TRUE(store->movedAsidePath().empty()) << "round " << rounds;
        const int counter = store->getInt("counter", 0);
        // At most the one write in flight at the kill may have landed without its acknowledgement.
        ASSERT_GE(counter, acknowledged) << "round " << rounds;
        ASSERT_LE(counter, acknowledged + 1) << "round " << rounds;
        const int recordA = store->getInt("record_a", 0);
        ASSERT_EQ(store->getString("record_b", "0"), std::to_string(recordA))
            << "half a batch, round " << rounds;
        // The batch goes first, so the record may be one ahead: a kill between the two writes of 8
        // leaves record 8 and counter 7.
        ASSERT_TRUE(recordA == counter || recordA == counter + 1) << "round " << rounds;
        // The next child continues from this number, so an unconfirmed write that did land becomes
        // part of the base.
        acknowledged = counter;
    }
    EXPECT_EQ(rounds, kKills);
    EXPECT_GT(acknowledged, 0);
    EXPECT_FALSE(test::anyBrokenAside(dir.path()));
    RecordProperty("acknowledged_writes", acknowledged);
}

}  // namespace

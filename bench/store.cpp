// Latency of one durable preference write: a set on the SQLite store until its writer has committed and
// synced it, against a store that rewrites its whole XML file on every flush, both holding 300 keys.
// Beside it, what a frame pays for a set: on a free file, and while another program holds the file's
// lock (the set must not wait for it).
//
// Files go to $BB_BENCH_DIR or a folder in the working directory, not /tmp, which may be a RAM disk
// where fsync costs nothing.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/sqlite/SqlitePreferenceStore.h"

namespace {

constexpr int kKeys = 300;

std::vector<std::string> keyNames() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) keys.push_back("enemy_meet_chara" + std::to_string(i) + "_num");
    return keys;
}

std::string& benchDir() {
    static std::string dir = [] {
        const char* base = std::getenv("BB_BENCH_DIR");
        std::string pattern = std::string(base && *base ? base : ".") + "/bench-store-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        return pattern;
    }();
    return dir;
}

double median(std::vector<double> samples) {
    if (samples.empty()) return 0;
    const size_t mid = samples.size() / 2;
    std::nth_element(samples.begin(), samples.begin() + static_cast<long>(mid), samples.end());
    return samples[mid];
}

struct Medians {
    double sqlite = 0;
    double xml = 0;
} medians;

// The old way: every flush writes all keys to a new file, syncs it and renames it into place.
class XmlRewriteStore {
public:
    explicit XmlRewriteStore(std::string path) : path_(std::move(path)) {}

    void setInt(const std::string& key, int value) {
        values_[key] = value;
        flush();
    }

private:
    void flush() {
        const std::string temp = path_ + ".tmp";
        FILE* file = std::fopen(temp.c_str(), "w");
        if (!file) std::abort();
        std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<preferences>\n", file);
        for (const auto& [key, value] : values_)
            std::fprintf(file, "  <int key=\"%s\">%d</int>\n", key.c_str(), value);
        std::fputs("</preferences>\n", file);
        std::fflush(file);
        fsync(fileno(file));
        std::fclose(file);
        std::rename(temp.c_str(), path_.c_str());
    }

    std::string path_;
    std::map<std::string, int> values_;
};

// Times each set on its own so the median is of single writes, not of a batch's average; afterSet
// runs inside the timed part (waiting for the write to be durable, or nothing).
template <class Store, class AfterSet>
double runSets(benchmark::State& state, Store& store, AfterSet afterSet) {
    const std::vector<std::string> keys = keyNames();
    std::vector<double> micros;
    int i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        store.setInt(keys[static_cast<size_t>(i % kKeys)], i);
        afterSet();
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        ++i;
    }
    const double m = median(micros);
    state.counters["median_us"] = m;
    return m;
}

std::shared_ptr<bb::SqlitePreferenceStore> filledStore(const std::string& path) {
    auto store = bb::SqlitePreferenceStore::open(path);
    store->batch([&] {
        for (const std::string& key : keyNames()) store->setInt(key, 0);
    });
    store->waitUntilWritten(std::chrono::seconds(30));
    return store;
}

void BM_SqliteSetCommit(benchmark::State& state) {
    auto store = filledStore(benchDir() + "/preferences.db");
    medians.sqlite = runSets(state, *store, [&] { store->waitUntilWritten(std::chrono::seconds(30)); });
}
BENCHMARK(BM_SqliteSetCommit)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_SqliteSetOnTheFrame(benchmark::State& state) {
    auto store = filledStore(benchDir() + "/frame.db");
    runSets(state, *store, [] {});
}
BENCHMARK(BM_SqliteSetOnTheFrame)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Another connection holds the write lock for the whole run, as a program with the file open in a
// transaction would; the sets pile up in the queue and land when it lets go.
void BM_SqliteSetWhileLocked(benchmark::State& state) {
    const std::string path = benchDir() + "/locked.db";
    auto store = filledStore(path);
    sqlite3* other = nullptr;
    if (sqlite3_open(path.c_str(), &other) != SQLITE_OK ||
        sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
        std::abort();
    runSets(state, *store, [] {});
    state.counters["queued"] = static_cast<double>(store->queuedCommits());
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store->waitUntilWritten(std::chrono::seconds(30));
}
BENCHMARK(BM_SqliteSetWhileLocked)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_XmlWholeFileRewrite(benchmark::State& state) {
    XmlRewriteStore store(benchDir() + "/preferences.xml");
    for (const std::string& key : keyNames()) store.setInt(key, 0);
    medians.xml = runSets(state, store, [] {});
}
BENCHMARK(BM_XmlWholeFileRewrite)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (medians.sqlite > 0 && medians.xml > 0)
        std::printf("median set+commit: sqlite %.1f us, xml rewrite %.1f us; xml / sqlite = %.2f\n",
                    medians.sqlite, medians.xml, medians.xml / medians.sqlite);
    std::error_code ignored;
    std::filesystem::remove_all(benchDir(), ignored);
    return 0;
}

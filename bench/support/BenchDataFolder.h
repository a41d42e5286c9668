// BenchDataFolder: a fresh player's data folder for a benchmark that starts the real game, so it
// starts as on a first launch; removed with its contents when the benchmark is done.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace wf::bench {

class BenchDataFolder {
public:
    // `tag` keeps apart the folders of benchmarks that run in one process.
    explicit BenchDataFolder(const std::string& tag)
        : _path(std::filesystem::temp_directory_path() /
                ("wayfare-bench-" + tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~BenchDataFolder() {
        std::error_code ignored; // a folder left in /tmp is no reason to end a run
        std::filesystem::remove_all(_path, ignored);
    }
    BenchDataFolder(const BenchDataFolder&) = delete;
    BenchDataFolder& operator=(const BenchDataFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

} // namespace wf::bench

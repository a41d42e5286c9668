/*
 * Renames the old file to its new place, or copies it when the two are on different file systems.
 * If both files exist, the old one is appended or dropped as the caller chose. File system errors
 * become the returned sentence instead of exceptions.
 */
#include "app/OldFileMove.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace wf {

namespace fs = std::filesystem;

namespace {

// Appends the whole of from to to; false (to unchanged but for what was written) when it cannot.
bool AppendFile(const fs::path& from, const fs::path& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary | std::ios::app);
    if (!in || !out) {
        return false;
    }
    out << in.rdbuf();
    out.flush();
    return bool(out);
}

} // namespace

std::string OldFileMove::Run(const fs::path& from, const fs::path& to, WhenBoth both) {
    std::error_code ec;
    if (!fs::is_regular_file(from, ec) || fs::equivalent(from, to, ec)) {
        return {};
    }
    const std::string what = from.string() + " to " + to.string();
    if (fs::exists(to, ec)) {
        if (both == WhenBoth::AppendOld && !AppendFile(from, to)) {
            return "Could not add the old " + what + "; it stays where it is";
        }
        fs::remove(from, ec);
        return both == WhenBoth::AppendOld
                   ? "Added the old " + what
                   : "Dropped the old " + from.string() + ": " + to.string() + " is kept instead";
    }
    // The error is not tested here: if the folder is missing, the rename below fails and reports
    // it.
    fs::create_directories(to.parent_path(), ec);
    fs::rename(from, to, ec);
    if (ec == std::errc::cross_device_link) {
        // Another file system: a copy under a temporary name, renamed once whole.
        const fs::path part = to.string() + ".tmp";
        // The comma expression renames only after a successful copy and yields ec, so a failure of
        // either step lands in this branch.
        if (!fs::copy_file(from, part, fs::copy_options::overwrite_existing, ec) ||
            (fs::rename(part, to, ec), ec)) {
            // A separate code keeps the cause in ec for the message.
            std::error_code ignored;
            fs::remove(part, ignored);
            return "Could not move " + what + " (" + ec.message() + "); it stays where it is";
        }
        fs::remove(from, ec);
    } else if (ec) {
        return "Could not move " + what + " (" + ec.message() + "); it stays where it is";
    }
    return "Moved " + what;
}

} // namespace wf

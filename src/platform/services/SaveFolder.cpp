/*
 * Clears a non-regular file out of the lock's way, then opens and locks it. The lock lasts as long
 * as the descriptor owned by SaveFolderLock, so the caller must keep Result::lock alive while it
 * uses the folder. acquire sets aside only the lock file's own name; the other names need their
 * own calls to setAsideUnlessRegular.
 */
#include "platform/services/SaveFolder.h"

#include "platform/core/Diagnostics.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tv {

namespace fs = std::filesystem;

std::vector<std::string> saveFolderFileNames() {
    return {SaveFolderLock::kFileName, "prefs.sqlite",       "prefs.sqlite-wal", "prefs.sqlite-shm",
            "prefs.sqlite-journal",    "notifications.json", "analytics.jsonl"};
}

bool setAsideUnlessRegular(const fs::path& file, std::string& error) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // status follows links, so a dangling link counts as missing and stays.
    if (!fs::exists(status) || fs::is_regular_file(status)) {
        return true;
    }
    for (int n = 1; n <= 1000; ++n) {
        const fs::path aside = file.string() + ".not-a-file" + (n == 1 ? "" : "-" + std::to_string(n));
        // symlink_status sees a dangling link as a taken name, which rename would otherwise
        // replace.
        if (fs::exists(fs::symlink_status(aside, ec))) {
            continue;
        }
        fs::rename(file, aside, ec);
        if (ec) {
            error = "cannot move " + file.string() + " (not a regular file) aside: " + ec.message();
            return false;
        }
        reportWarning("%s is not a regular file; moved it to %s", file.c_str(), aside.c_str());
        return true;
    }
    error = "too many files set aside beside " + file.string();
    return false;
}

SaveFolderLock::Result SaveFolderLock::acquire(const fs::path& folder) {
    Result result;
    const fs::path file = folder / kFileName;
    if (!setAsideUnlessRegular(file, result.error)) {
        return result;
    }
    // Non-blocking: whatever took the name since the check, the open never waits.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        result.error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return result;
    }
    struct stat info {};
    // Checks the file actually opened, since the name may have changed hands after the earlier
    // check.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        result.error = file.string() + " is not a regular file";
        return result;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may overwrite errno.
        const int why = errno;
        ::close(fd);
        result.heldElsewhere = why == EWOULDBLOCK;
        result.error = result.heldElsewhere ? "held by another running game"
                                            : "cannot lock " + file.string() + ": " + std::strerror(why);
        return result;
    }
    result.lock.reset(new SaveFolderLock(fd));
    return result;
}

// Closing the descriptor releases the flock; the lock file itself stays in the folder.
SaveFolderLock::~SaveFolderLock() {
    ::close(fd_);
}

} // namespace tv

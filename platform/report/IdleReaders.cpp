/*
 * Holds a small pool of open read connections, oldest first. Take moves an entry out to its caller
 * and Give moves it back, so a connection in use is not in the pool and BeforeClose cannot reach
 * it. One mutex guards the list; entries to be closed are moved out under it and closed after it
 * is released.
 */
#include "platform/report/IdleReaders.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace report {

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino};
}

IdleReaders& IdleReaders::Get() {
    static IdleReaders* readers = [] {
        db::SetBeforeCloseHook(&IdleReaders::BeforeClose);
        return new IdleReaders;
    }();
    return *readers;
}

std::optional<IdleReaders::Entry> IdleReaders::Take(const std::vector<std::string>& files,
                                                    const std::vector<FileIdentity>& ids) {
    std::vector<Entry> stale;
    std::optional<Entry> found;
    {
        std::lock_guard lock(mutex_);
        for (auto it = idle_.begin(); it != idle_.end(); ++it) {
            // The order of the files counts, because it decides the schema names main, f1, f2.
            if (it->files != files) continue;
            // Equal paths with another device or inode mean a file was replaced, so that entry is
            // closed and not handed out.
            if (it->ids == ids)
                found = std::move(*it);
            else
                stale.push_back(std::move(*it));
            idle_.erase(it);
            break;
        }
    }
    CloseOwn(stale);
    return found;
}

void IdleReaders::Give(Entry e) {
    std::vector<Entry> dropped;
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(e));
        // A fifth entry pushes out the front one, which was given back longest ago.
        if (idle_.size() > kKept) {
            dropped.push_back(std::move(idle_.front()));
            idle_.erase(idle_.begin());
        }
    }
    CloseOwn(dropped);
}

void IdleReaders::BeforeClose(const std::string& path) {
    if (closingOwn_) return;
    std::error_code ec;
    // Entries hold canonical paths, so the path is brought to that form before comparing.
    const std::string file = std::filesystem::weakly_canonical(path, ec).string();
    if (ec) return;
    IdleReaders& self = Get();
    std::vector<Entry> closing;
    {
        std::lock_guard lock(self.mutex_);
        for (auto it = self.idle_.begin(); it != self.idle_.end();) {
            if (std::find(it->files.begin(), it->files.end(), file) == it->files.end()) {
                ++it;
                continue;
            }
            closing.push_back(std::move(*it));
            it = self.idle_.erase(it);
        }
    }
    CloseOwn(closing);
}

void IdleReaders::CloseOwn(std::vector<Entry>& entries) {
    closingOwn_ = true;
    for (Entry& e : entries) e.cn.Close();
    closingOwn_ = false;
    entries.clear();
}

// Kept per thread, so a close by another thread still runs the hook in full.
thread_local bool IdleReaders::closingOwn_ = false;

}  // namespace report

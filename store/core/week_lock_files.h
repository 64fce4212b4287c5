#pragma once
// The files of the week lock (week_file_lock.cpp) as the lock tells them apart: which file a
// name holds, how it was seen, and a file of a name no other station has.
#include <QByteArray>

#include <sys/stat.h>
#include <sys/types.h>
#include <utility>

namespace planner::network::lockfiles {

// Which file: a name can be removed and made anew meanwhile. The share gives both links of one
// file one number, or the lock cannot be had there.
struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    friend bool operator==(const FileId&, const FileId&) = default;
};

FileId id_of(int fd);
// errno tells why when it is {} (ENOENT: the name holds nothing).
FileId id_at(const QByteArray& name);
// The name `name` holds the file `id`.
bool is_file(const QByteArray& name, const FileId& id);

// How a file was seen: which file, and unchanged since (size, file times).
struct Look {
    FileId id;
    off_t size = 0;
    timespec mtime{}, ctime{};
    friend bool operator==(const Look& a, const Look& b);
};

Look look_at(int fd);
// What the name `name` holds, opened first so that a network client asks the server (not its
// cache); {} with errno set when it cannot be seen.
Look look_at(const QByteArray& name);

// The same file, unchanged but for its ctime, which a rename changes on Linux file systems.
bool same_but_moved(const Look& a, const Look& b);

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd = -1);

private:
    int fd_;
};

// The first bytes of the file open in `fd`: enough for a lock's owner lines.
QByteArray read_head(int fd);

// A new file "<base>.~XXXXX", of a name no other station has (made exclusively), holding
// `bytes` synced, open for reading and writing; in the staff's folder the staff's. -1 when it
// cannot be made, or not given the staff's mode.
int unique_file(const QByteArray& base, const QByteArray& bytes, QByteArray& name);

} // namespace planner::network::lockfiles

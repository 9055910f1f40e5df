// Sequences shared by every session and process on a database file. The file holds, for each
// sequence, the next value no one has taken (ORA$SEQUENCES); a process takes a block of values
// from it at a time, as Oracle's CACHE does, in a committed write of its own, so that no value is
// handed out twice and no rollback takes one back. Values of a block left unused are given back
// when the last database object of the file in the process closes, if that needs no wait.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace oracle {

class ConnectionImpl;

// Takes `count` values of sequence `key` inside the write transaction open on `db`: the first one
// and the step; returns what the file then holds as its next value.
long long TakeValues(sqlite3* db, const std::string& key, long long count, long long& first, long long& increment);

class SequenceStore {
public:
    // The one store of the file in this process; `fresh` for a file just created.
    static std::shared_ptr<SequenceStore> ForFile(const std::string& path, const std::string& canonical, bool fresh);
    explicit SequenceStore(std::string path) : path_(std::move(path)) {}
    ~SequenceStore();
    SequenceStore(const SequenceStore&) = delete;
    SequenceStore& operator=(const SequenceStore&) = delete;

    // The next value; `cache` values are taken from the file when the block is used up.
    long long Next(const std::string& key, long long cache);
    // Takes a block before a session takes the file's write lock, unless one is left.
    void Prepare(const std::string& key, long long cache);
    // A sequence created or dropped: its block, if any, no longer counts.
    void Forget(const std::string& key);

    // The session of this process that holds the file's write lock. While it does, blocks are
    // taken in its transaction (no other write could get the lock); it keeps them through its
    // rollbacks.
    void Hold(ConnectionImpl* session);
    void Release(ConnectionImpl* session);

private:
    struct Block {
        long long next = 0;
        long long left = 0;
        long long increment = 1;
    };

    void Take(const std::string& key, long long cache, Block& block);
    sqlite3* Handle();

    std::mutex mutex_;
    std::string path_;
    std::map<std::string, Block> blocks_;
    sqlite3* handle_ = nullptr;  // the store's own, for its committed writes
    ConnectionImpl* holder_ = nullptr;
    std::thread::id holderThread_;
};

}  // namespace oracle

// Files a user may name that are not regular files: a named pipe, and a folder named
// like a picture. A reader that opens the pipe the ordinary way waits for a writer
// for ever; PipeRescue plays that writer after a few seconds, so such a reader fails
// its test instead of hanging it.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

inline bool MakeFifo(const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }

class PipeRescue {
public:
    explicit PipeRescue(std::string fifo, std::chrono::milliseconds patience = std::chrono::seconds(5))
        : thread_([this, fifo = std::move(fifo), patience] {
              const auto deadline = std::chrono::steady_clock::now() + patience;
              while (!done_) {
                  if (std::chrono::steady_clock::now() >= deadline) {
                      // This open succeeds only while a reader holds the pipe open,
                      // long after a reader that refuses it has gone.
                      const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                      if (fd >= 0) {
                          rescued_ = true;
                          close(fd);
                      }
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
          }) {}
    ~PipeRescue() {
        done_ = true;
        thread_.join();
    }
    PipeRescue(const PipeRescue&) = delete;
    PipeRescue& operator=(const PipeRescue&) = delete;

    // Whether a reader was found waiting on the pipe.
    bool Rescued() const { return rescued_; }

private:
    std::atomic<bool> done_{false};
    std::atomic<bool> rescued_{false};
    std::thread thread_;
};

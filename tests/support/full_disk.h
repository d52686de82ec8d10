#pragma once

#include <sys/resource.h>

#include <csignal>

// While it lives, no file this process (or a program it starts) writes can grow beyond the
// given size: a write past it fails as on a full disk.
class Full_Disk {
  public:
    explicit Full_Disk(long long room_bytes);
    ~Full_Disk();
    Full_Disk(const Full_Disk&) = delete;
    Full_Disk& operator=(const Full_Disk&) = delete;

  private:
    rlimit Saved = {};
    struct sigaction Saved_Action = {};
};

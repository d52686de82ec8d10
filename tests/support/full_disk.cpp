#include "full_disk.h"

Full_Disk::Full_Disk(long long room_bytes) {
    // Without the signal the write fails with EFBIG, as a full disk fails it with ENOSPC.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &Saved_Action);
    getrlimit(RLIMIT_FSIZE, &Saved);
    rlimit limit = Saved;
    limit.rlim_cur = rlim_t(room_bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

Full_Disk::~Full_Disk() {
    setrlimit(RLIMIT_FSIZE, &Saved);
    sigaction(SIGXFSZ, &Saved_Action, nullptr);
}

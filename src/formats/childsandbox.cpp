#include "formats/childsandbox.h"
#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <vector>

namespace {

#if defined(__x86_64__)
constexpr unsigned kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kArch = AUDIT_ARCH_AARCH64;
#else
constexpr unsigned kArch = 0; // no filter on other machines
#endif

// The calls a reader needs besides write, mmap and mprotect: its file and
// pipe, the allocator (also a worker thread's arena, which grows with
// mprotect), a lock, random bytes for a hash seed, and the ways out.
const long kAllowed[] = {
    SYS_read,         SYS_pread64,     SYS_lseek,  SYS_fstat,      SYS_newfstatat, SYS_close,
    SYS_brk,          SYS_munmap,      SYS_mremap, SYS_madvise,    SYS_futex,      SYS_getrandom,
    SYS_rt_sigreturn, SYS_sigaltstack, SYS_exit,   SYS_exit_group,
#ifdef SYS_statx
    SYS_statx,
#endif
};

constexpr unsigned ArgLow(int i) {
  // The low half of a 64-bit argument (little-endian machines).
  return offsetof(seccomp_data, args) + unsigned(i) * 8;
}

sock_filter Load(unsigned offset) {
  return BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offset);
}
sock_filter Return(unsigned action) {
  return BPF_STMT(BPF_RET | BPF_K, action);
}
sock_filter JumpIfEqual(unsigned value, unsigned char yes, unsigned char no) {
  return BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, value, yes, no);
}

} // namespace

bool RestrictToReadingAndWriting(int writeFd, bool mayOpen) {
  if (kArch == 0 || writeFd < 0)
    return false;
  constexpr unsigned kKill = SECCOMP_RET_KILL_PROCESS, kAllow = SECCOMP_RET_ALLOW;
  std::vector<sock_filter> f;
  // Another machine's calls (the 32-bit ones) would mean other numbers.
  f.push_back(Load(offsetof(seccomp_data, arch)));
  f.push_back(JumpIfEqual(kArch, 1, 0));
  f.push_back(Return(kKill));
  f.push_back(Load(offsetof(seccomp_data, nr)));
#if defined(__x86_64__)
  // x32 calls carry a high bit: none of them is allowed.
  f.push_back(BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 0x40000000u, 0, 1));
  f.push_back(Return(kKill));
#endif
  for (long call : kAllowed) {
    f.push_back(JumpIfEqual(unsigned(call), 0, 1));
    f.push_back(Return(kAllow));
  }
  // write: to the pipe only (both halves of the descriptor compared).
  f.push_back(JumpIfEqual(SYS_write, 0, 6));
  f.push_back(Load(ArgLow(0)));
  f.push_back(JumpIfEqual(unsigned(writeFd), 0, 2));
  f.push_back(Load(ArgLow(0) + 4));
  f.push_back(JumpIfEqual(0, 1, 0));
  f.push_back(Return(kKill));
  f.push_back(Return(kAllow));
  if (mayOpen) {
    // Opening for reading only; code may be mapped.
    constexpr unsigned kWriting = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND;
    const struct {
      long call;
      int flags; // the argument holding them
    } opens[] = {
        {SYS_openat, 2},
#ifdef SYS_open
        {SYS_open, 1},
#endif
    };
    for (const auto &o : opens) {
      f.push_back(JumpIfEqual(unsigned(o.call), 0, 4));
      f.push_back(Load(ArgLow(o.flags)));
      f.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, kWriting, 0, 1));
      f.push_back(Return(kKill));
      f.push_back(Return(kAllow));
    }
    // prctl and seccomp: the second call's stricter filter (filters only
    // ever add restrictions).
    for (long call : {long(SYS_mmap), long(SYS_mprotect), long(SYS_prctl), long(SYS_seccomp)}) {
      f.push_back(JumpIfEqual(unsigned(call), 0, 1));
      f.push_back(Return(kAllow));
    }
  } else {
    // mmap and mprotect: memory, never executable.
    for (long call : {long(SYS_mmap), long(SYS_mprotect)}) {
      f.push_back(JumpIfEqual(unsigned(call), 0, 4));
      f.push_back(Load(ArgLow(2)));
      f.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, PROT_EXEC, 0, 1));
      f.push_back(Return(kKill));
      f.push_back(Return(kAllow));
    }
  }
  f.push_back(Return(kKill));

  sock_fprog program{static_cast<unsigned short>(f.size()), f.data()};
  // Without this an unprivileged process may not install a filter.
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
    return false;
  return ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

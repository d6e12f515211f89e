/*
 * On Linux, drops a root process's power to bypass file permissions while the object lives, then
 * restores it; elsewhere it does nothing.
 */
#include "Unprivileged.h"

#if defined(__linux__)
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Capabilities 1 and 2, so the mask is 6 and lies wholly in the first 32-bit word.
constexpr unsigned int kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

bool readCaps(__user_cap_header_struct& h, __user_cap_data_struct (&d)[2]) {
    // Version 3 splits each set over two 32-bit words, hence the arrays of two.
    h.version = _LINUX_CAPABILITY_VERSION_3;
    h.pid = 0;
    return syscall(SYS_capget, &h, d) == 0;
}

bool setEffective(const unsigned int (&effective)[2]) {
    __user_cap_header_struct h{};
    __user_cap_data_struct d[2]{};
    // Starts from the current sets so the permitted one is written back unchanged; without it the
    // destructor could not raise the bits again.
    if (!readCaps(h, d)) return false;
    d[0].effective = effective[0];
    d[1].effective = effective[1];
    return syscall(SYS_capset, &h, d) == 0;
}

} // namespace

PermissionsBind::PermissionsBind() {
    if (geteuid() != 0) return;
    __user_cap_header_struct h{};
    __user_cap_data_struct d[2]{};
    m_holds = false;
    if (!readCaps(h, d)) return;
    m_saved[0] = d[0].effective;
    m_saved[1] = d[1].effective;
    const unsigned int lowered[2] = {d[0].effective & ~kOverrides, d[1].effective};
    m_lowered = setEffective(lowered);
    m_holds = m_lowered;
}

PermissionsBind::~PermissionsBind() {
    if (m_lowered) setEffective(m_saved);
}

#else

PermissionsBind::PermissionsBind() = default;
PermissionsBind::~PermissionsBind() = default;

#endif

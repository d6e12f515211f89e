#pragma once

// While it lives, file permissions bind this thread as they bind an ordinary
// user. A superuser (CI runs the tests as root) gives up, from its effective
// set only, the two capabilities that let it read, write and search past
// permission bits (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH), as
// "setpriv --inh-caps" would for a child, and takes them back at the end.
// For any other user it does nothing: permissions bind already.
class PermissionsBind {
public:
    PermissionsBind();
    ~PermissionsBind();
    PermissionsBind(const PermissionsBind&) = delete;
    PermissionsBind& operator=(const PermissionsBind&) = delete;

    // False only when a superuser could not give the capabilities up.
    bool holds() const { return m_holds; }

private:
    bool m_holds = true;
    bool m_lowered = false;
    unsigned int m_saved[2] = {0, 0};
};

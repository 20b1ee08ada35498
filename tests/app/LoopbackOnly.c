// LoopbackOnly.c: preloaded into the loopback test, which runs the game in its own process. Every connect() or addressed send to
// anything but 127.0.0.0/8 or ::1 is refused before a packet leaves, and the address is appended to the file that
// OVELKA_CONTACTS names. Local sockets (Unix, netlink) pass. OVELKA_REFUSE_TOO names one more IPv4 address to treat as
// outside (a loopback one), so the guard's own test needs no address that could leave the machine.
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <dlfcn.h>
#include <errno.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>

// Looked up by the test to know that the guard is in place.
int ovelka_loopback_guard = 1;

static int Loopback(const struct sockaddr* a) {
    if (!a) return 1;
    if (a->sa_family == AF_INET) {
        const struct sockaddr_in* in = (const struct sockaddr_in*)a;
        const char* also = getenv("OVELKA_REFUSE_TOO");
        struct in_addr refused;
        if (also && inet_pton(AF_INET, also, &refused) == 1 && refused.s_addr == in->sin_addr.s_addr) return 0;
        return (ntohl(in->sin_addr.s_addr) >> 24) == 127;
    }
    if (a->sa_family == AF_INET6) {
        const struct sockaddr_in6* in6 = (const struct sockaddr_in6*)a;
        if (IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr)) return 1;
        return IN6_IS_ADDR_V4MAPPED(&in6->sin6_addr) && in6->sin6_addr.s6_addr[12] == 127;
    }
    return 1;
}

static int Refuse(const struct sockaddr* a) {
    char text[INET6_ADDRSTRLEN] = "?";
    if (a->sa_family == AF_INET) inet_ntop(AF_INET, &((const struct sockaddr_in*)a)->sin_addr, text, sizeof text);
    else inet_ntop(AF_INET6, &((const struct sockaddr_in6*)a)->sin6_addr, text, sizeof text);
    const char* path = getenv("OVELKA_CONTACTS");
    FILE* f = path ? fopen(path, "a") : NULL;
    if (f) {
        fprintf(f, "%s\n", text);
        fclose(f);
    }
    errno = ENETUNREACH;
    return -1;
}

int connect(int fd, const struct sockaddr* addr, socklen_t len) {
    static int (*real)(int, const struct sockaddr*, socklen_t);
    if (!real) real = (int (*)(int, const struct sockaddr*, socklen_t))dlsym(RTLD_NEXT, "connect");
    if (!Loopback(addr)) return Refuse(addr);
    return real(fd, addr, len);
}

ssize_t sendto(int fd, const void* buf, size_t n, int flags, const struct sockaddr* addr, socklen_t len) {
    static ssize_t (*real)(int, const void*, size_t, int, const struct sockaddr*, socklen_t);
    if (!real) real = (ssize_t(*)(int, const void*, size_t, int, const struct sockaddr*, socklen_t))dlsym(RTLD_NEXT, "sendto");
    if (!Loopback(addr)) return Refuse(addr);
    return real(fd, buf, n, flags, addr, len);
}

ssize_t sendmsg(int fd, const struct msghdr* msg, int flags) {
    static ssize_t (*real)(int, const struct msghdr*, int);
    if (!real) real = (ssize_t(*)(int, const struct msghdr*, int))dlsym(RTLD_NEXT, "sendmsg");
    if (msg && !Loopback((const struct sockaddr*)msg->msg_name)) return Refuse((const struct sockaddr*)msg->msg_name);
    return real(fd, msg, flags);
}

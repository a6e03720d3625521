/*
 * Answers HTTP requests on a loopback port with scripted responses, plain or over TLS. One thread
 * accepts connections and starts a thread for each, which reads a single request, looks up its
 * path, records it, answers and closes the socket. mutex_ guards the routes, the request log, the
 * open sockets and the stop and release flags, and changed_ wakes whoever waits for them. stop()
 * raises its flag first, then wakes and joins the threads.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace bb::test {
namespace {

// A throw-away P-256 key and a certificate for 127.0.0.1 signed by itself.
SSL_CTX* makeSelfSignedContext() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    bool ok = key && cert && ctx;
    if (ok) {
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from a minute ago, so it is accepted at once, until an hour from now.
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // The issuer is the subject itself, which makes the certificate self-signed.
        X509_set_issuer_name(cert, name);
        ok = X509_sign(cert, key, EVP_sha256()) > 0 && SSL_CTX_use_certificate(ctx, cert) == 1 &&
             SSL_CTX_use_PrivateKey(ctx, key) == 1;
    }
    // The context keeps its own references to the certificate and key, so these are released on
    // success too. The free calls accept null.
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!ok) {
        SSL_CTX_free(ctx);
        return nullptr;
    }
    return ctx;
}

const char* reasonFor(int status) {
    switch (status) {
        case 200: return "OK";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

std::string lowerCase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

struct LocalHttpServer::TlsContext {
    SSL_CTX* ctx = makeSelfSignedContext();
    ~TlsContext() { SSL_CTX_free(ctx); }
};

// One accepted socket, plain or wrapped in TLS.
class LocalHttpServer::Connection {
public:
    Connection(int fd, SSL_CTX* tls) : fd_(fd) {
        if (!tls) return;
        ssl_ = SSL_new(tls);
        if (ssl_) SSL_set_fd(ssl_, fd);
        // The handshake runs on the connection's own thread, so a slow client does not hold up the
        // accept loop.
        handshakeOk_ = ssl_ && SSL_accept(ssl_) == 1;
    }
    // Says goodbye only after a finished handshake. The socket stays open, as serve() closes it.
    ~Connection() {
        if (ssl_) {
            if (handshakeOk_) SSL_shutdown(ssl_);
            SSL_free(ssl_);
        }
    }
    bool usable() const { return !ssl_ || handshakeOk_; }

    long receive(char* buf, size_t n) {
        if (ssl_) return SSL_read(ssl_, buf, static_cast<int>(n));
        return ::recv(fd_, buf, n, 0);
    }
    bool sendAll(const char* data, size_t n) {
        // One call may take only part of the data, so the rest is sent in further rounds.
        while (n > 0) {
            const long sent =
                ssl_ ? SSL_write(ssl_, data, static_cast<int>(n)) : ::send(fd_, data, n, MSG_NOSIGNAL);
            if (sent <= 0) return false;  // the client hung up (it may abort on purpose)
            data += sent;
            n -= static_cast<size_t>(sent);
        }
        return true;
    }

private:
    int fd_;
    SSL* ssl_ = nullptr;
    bool handshakeOk_ = false;
};

LocalHttpServer::LocalHttpServer(Transport transport) {
    if (transport == Transport::SelfSignedTls) {
        tls_ = std::make_unique<TlsContext>();
        if (!tls_->ctx) return;
        std::signal(SIGPIPE, SIG_IGN);  // SSL_write has no MSG_NOSIGNAL
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, and getsockname below reads back which one.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return;
    }
    listenFd_ = fd;
    port_ = ntohs(addr.sin_port);
    // Started last, because the loop uses listenFd_.
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() { stop(); }

std::string LocalHttpServer::url(const std::string& path) const {
    return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_) + path;
}

void LocalHttpServer::route(const std::string& path, ScriptedResponse response) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = std::move(response);
}

void LocalHttpServer::releaseHeld() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Once set, this also lets later held answers go out at once.
    released_ = true;
    changed_.notify_all();
}

std::vector<LocalHttpServer::Received> LocalHttpServer::received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

bool LocalHttpServer::waitForRequests(size_t n, std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // Requests count as soon as they are recorded, which is before they are answered.
    return changed_.wait_for(lock, limit, [&] { return received_.size() >= n; });
}

void LocalHttpServer::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        // Set under the lock, so a thread about to wait cannot miss both the flag and the wake-up.
        stopping_ = true;
        // Unblock connection threads stuck in recv().
        for (int fd : openFds_) ::shutdown(fd, SHUT_RDWR);
        changed_.notify_all();
    }
    // The accept thread ends first, so no new connection thread can appear after the list is taken
    // below.
    if (acceptThread_.joinable()) acceptThread_.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        threads.swap(connections_);
    }
    // Joined without the lock, because serve() needs it to finish; holding it here would deadlock.
    for (auto& t : threads) t.join();
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
}

void LocalHttpServer::acceptLoop() {
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return;
        }
        pollfd p{listenFd_, POLLIN, 0};
        // Waits at most 20 ms, so the stop flag is looked at again soon even when nobody connects.
        if (::poll(&p, 1, 20) <= 0) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        // Checked under the same lock that registers the socket: one accepted during stop() is
        // either closed here or already listed for its shutdown.
        if (stopping_) {
            ::close(fd);
            return;
        }
        openFds_.push_back(fd);
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

void LocalHttpServer::serve(int fd) {
    {
        // The inner block destroys the connection, and with it the TLS session, before the socket
        // is closed.
        Connection c(fd, tls_ ? tls_->ctx : nullptr);
        Received request;
        if (c.usable() && readRequest(c, request)) {
            ScriptedResponse response{404, "not found"};
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (const auto it = routes_.find(request.path); it != routes_.end()) response = it->second;
                // Recorded before answering, so a client that has its answer can count on finding
                // its request in received().
                received_.push_back(request);
                changed_.notify_all();
            }
            answer(c, response);
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Removal and closing share one lock, so stop() cannot shut down a descriptor number that has
    // since been reused.
    openFds_.erase(std::remove(openFds_.begin(), openFds_.end(), fd), openFds_.end());
    ::close(fd);
}

bool LocalHttpServer::readRequest(Connection& c, Received& out) {
    std::string data;
    char buf[4096];
    size_t headerEnd = std::string::npos;
    // The header may arrive in pieces, so the search repeats after each read until the blank line
    // is there.
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        const long n = c.receive(buf, sizeof buf);
        if (n <= 0) return false;
        data.append(buf, static_cast<size_t>(n));
    }
    size_t lineStart = data.find("\r\n") + 2;
    const std::string requestLine = data.substr(0, lineStart - 2);
    // In "GET /news HTTP/1.1" the spaces are at 3 and 9, so the path is the 5 characters from 4,
    // "/news".
    const size_t sp1 = requestLine.find(' '), sp2 = requestLine.rfind(' ');
    if (sp1 == std::string::npos || sp2 <= sp1) return false;
    out.method = requestLine.substr(0, sp1);
    out.path = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    size_t contentLength = 0;
    while (lineStart < headerEnd) {
        const size_t lineEnd = data.find("\r\n", lineStart);
        const std::string line = data.substr(lineStart, lineEnd - lineStart);
        out.headers.push_back(line);
        // Header names ignore case. The name with its colon is 15 characters long, and strtoul
        // skips the space after it.
        if (lowerCase(line).rfind("content-length:", 0) == 0)
            contentLength = std::strtoul(line.c_str() + 15, nullptr, 10);
        lineStart = lineEnd + 2;
    }
    // Part of the body may have come with the header; the loop reads the rest. Without a
    // Content-Length it stays as it is.
    out.body = data.substr(headerEnd + 4);
    while (out.body.size() < contentLength) {
        const long n = c.receive(buf, sizeof buf);
        if (n <= 0) return false;
        out.body.append(buf, static_cast<size_t>(n));
    }
    return true;
}

void LocalHttpServer::answer(Connection& c, const ScriptedResponse& r) {
    if (!pause(r.delay)) return;
    if (r.hold) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return released_ || stopping_; });
        if (stopping_) return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " + reasonFor(r.status) + "\r\n";
    // Without a length the client learns where the body ends from the closing connection.
    if (r.announceLength) head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
    head += "Connection: close\r\n";
    for (const std::string& h : r.headers) head += h + "\r\n";
    head += "\r\n";
    if (!c.sendAll(head.data(), head.size())) return;

    // The header still announces the full body when closeAfter cuts it. With 100 bytes, closeAfter
    // 40 and pieces of 16, the client gets 16, 16 and 8 bytes, then the close.
    const size_t total = std::min(r.body.size(), r.closeAfter.value_or(r.body.size()));
    const size_t piece = r.trickleBytes > 0 ? r.trickleBytes : std::max<size_t>(total, 1);
    for (size_t sent = 0; sent < total; sent += piece) {
        if (sent > 0 && !pause(r.trickleInterval)) return;
        if (!c.sendAll(r.body.data() + sent, std::min(piece, total - sent))) return;
    }
}

bool LocalHttpServer::pause(std::chrono::milliseconds d) {
    std::unique_lock<std::mutex> lock(mutex_);
    // A sleep that stop() can cut short, in which case it returns false. Other wake-ups do not end
    // it, as only stopping_ is tested.
    return !changed_.wait_for(lock, d, [&] { return stopping_; });
}

}  // namespace bb::test

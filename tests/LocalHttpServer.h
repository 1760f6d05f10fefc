// A tiny HTTP server on 127.0.0.1 for download and service tests: answers each request with the
// response given for its method and path (or for its path under any method), or 404, one
// connection at a time, on a thread of its own; it records every request with its body.
#pragma once

#include <QByteArray>
#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
public:
    LocalHttpServer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof(address);
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
            || ::listen(m_listener, 8) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Loop(); });
    }
    ~LocalHttpServer()
    {
        m_stopping = true;
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        if (m_thread.joinable())
            m_thread.join();
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    bool IsListening() const { return m_port != 0; }
    QString BaseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

    // One request as it arrived.
    struct Request {
        std::string Method;
        // The path and query ("/a?b=c").
        std::string Target;
        QByteArray Body;
    };

    // The path's answer under any method: a status and a body.
    void Serve(const std::string& path, int status, const QByteArray& body) { Serve("", path, status, body); }
    // The answer to the method ("GET", "POST", ...) on the path; it comes before the path's
    // answer under any method.
    void Serve(const std::string& method, const std::string& path, int status, const QByteArray& body)
    {
        std::lock_guard lock(m_mutex);
        m_answers[method + ' ' + path] = { status, body };
    }
    // Every request so far, in order.
    std::vector<Request> Received() const
    {
        std::lock_guard lock(m_mutex);
        return m_received;
    }
    // The path and query of the last request ("/a?b=c").
    std::string LastTarget() const
    {
        std::lock_guard lock(m_mutex);
        return m_lastTarget;
    }
    int Requests() const { return m_requests; }

private:
    struct Answer {
        int Status = 404;
        QByteArray Body;
    };

    void Loop()
    {
        while (!m_stopping) {
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0)
                return;
            Respond(client);
            ::close(client);
        }
    }

    // The Content-Length of the head, 0 without one.
    static size_t ContentLength(const std::string& head)
    {
        std::string lower = head;
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        const size_t at = lower.find("\r\ncontent-length:");
        return at == std::string::npos ? 0 : size_t(std::strtoull(lower.c_str() + at + 17, nullptr, 10));
    }

    void Respond(int client)
    {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            const ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
            if (n <= 0)
                return;
            request.append(buffer, size_t(n));
        }
        const size_t bodyStart = request.find("\r\n\r\n") + 4;
        const size_t bodySize = ContentLength(request.substr(0, bodyStart));
        while (request.size() < bodyStart + bodySize) {
            const ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
            if (n <= 0)
                return;
            request.append(buffer, size_t(n));
        }
        ++m_requests;
        const std::string method = request.substr(0, request.find(' '));
        const size_t start = request.find(' ') + 1;
        const std::string target = request.substr(start, request.find(' ', start) - start);
        const std::string path = target.substr(0, target.find('?'));
        Answer answer;
        {
            std::lock_guard lock(m_mutex);
            m_lastTarget = target;
            m_received.push_back(
                { method, target, QByteArray::fromStdString(request.substr(bodyStart, bodySize)) });
            if (const auto found = m_answers.find(method + ' ' + path); found != m_answers.end())
                answer = found->second;
            else if (const auto any = m_answers.find(' ' + path); any != m_answers.end())
                answer = any->second;
        }
        const std::string head = "HTTP/1.1 " + std::to_string(answer.Status)
            + " X\r\nContent-Length: " + std::to_string(answer.Body.size()) + "\r\nConnection: close\r\n\r\n";
        SendAll(client, head.data(), head.size());
        SendAll(client, answer.Body.constData(), size_t(answer.Body.size()));
    }

    static void SendAll(int client, const char* data, size_t size)
    {
        while (size > 0) {
            const ssize_t n = ::send(client, data, size, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            data += n;
            size -= size_t(n);
        }
    }

    int m_listener = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stopping { false };
    std::atomic<int> m_requests { 0 };
    mutable std::mutex m_mutex;
    std::map<std::string, Answer> m_answers;
    std::string m_lastTarget;
    std::vector<Request> m_received;
    std::thread m_thread;
};

// A tiny HTTP server on 127.0.0.1 for download tests: answers each GET with the response that
// its path was given, or 404, one connection at a time, on a thread of its own.
#pragma once

#include <QByteArray>
#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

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

    // The path's answer: a status and a body.
    void Serve(const std::string& path, int status, const QByteArray& body)
    {
        std::lock_guard lock(m_mutex);
        m_answers[path] = { status, body };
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
        ++m_requests;
        const size_t start = request.find(' ') + 1;
        const std::string target = request.substr(start, request.find(' ', start) - start);
        const std::string path = target.substr(0, target.find('?'));
        Answer answer;
        {
            std::lock_guard lock(m_mutex);
            m_lastTarget = target;
            if (const auto found = m_answers.find(path); found != m_answers.end())
                answer = found->second;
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
    std::thread m_thread;
};

#pragma once

// A local HTTP service for the update tests: one answer per path (the query
// ignored), 404 for any other path; each request is kept.

#include "app/update/UpdateService.h"

#include <QHash>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QtTest>

namespace penmark::test {

class LocalHttpServer : public QObject {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        bool sendLength = true;     // false: the body ends where the connection closes
        qint64 declaredLength = -1; // the Content-Length sent; -1 for the body's size
    };
    QHash<QString, Answer> answers;
    QStringList requests;
    QList<QByteArray> rawRequests;

    LocalHttpServer() {
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray request = s->readAll();
                    rawRequests << request;
                    const QString path = QString::fromLatin1(request.split(' ').value(1)).section('?', 0, 0);
                    requests << path;
                    const Answer a = answers.value(path, Answer{404, "not found", "text/plain"});
                    const qint64 length = a.declaredLength < 0 ? a.body.size() : a.declaredLength;
                    s->write("HTTP/1.1 " + QByteArray::number(a.status) + " X\r\nContent-Type: " + a.contentType +
                             (a.sendLength ? "\r\nContent-Length: " + QByteArray::number(length) : QByteArray()) +
                             "\r\nConnection: close\r\n\r\n" + a.body);
                    s->disconnectFromHost();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QUrl base() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }
    QString url(const QString& path) const { return base().toString() + path; }
    quint16 port() const { return m_server.serverPort(); }
    // The update service's address on this server, plain http allowed.
    update::UpdateEndpoint endpoint() const {
        update::UpdateEndpoint e;
        e.base = base();
        e.allowPlainHttp = true;
        e.timeLimitMs = 2000;
        return e;
    }

private:
    QTcpServer m_server;
};

} // namespace penmark::test

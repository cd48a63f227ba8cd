// The SMS stand-in service as a program, for demonstrations: listens on
// 127.0.0.1 and prints every call it receives.
//
//   sms_stand_in [--port N] [--account id:password:affiliate:name:balance:price]...
//
// Point QNUSER.INI [SMSSERVICE] ADDRESS at the address it prints.
#include "tests/sms/sms_stand_in_service.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"port", "Port on 127.0.0.1 (0 = any free port).", "port", "0"});
    parser.addOption({"account", "An account id:password:affiliate:name:balance:price.", "account"});
    parser.process(app);

    SmsStandInService service;
    for (const QString &spec : parser.values("account")) {
        const QStringList p = spec.split(':');
        if (p.size() != 6) {
            std::fprintf(stderr, "bad account: %s\n", qPrintable(spec));
            return 2;
        }
        service.addAccount(p[0], {p[1], p[2], p[3], p[4].toInt(), p[5].toInt()});
    }
    if (!service.start(quint16(parser.value("port").toUInt()))) {
        std::fprintf(stderr, "cannot listen\n");
        return 1;
    }
    std::printf("SMS stand-in service at %s\n", qPrintable(service.address()));
    std::fflush(stdout);
    qsizetype printed = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const auto &calls = service.calls();
        for (; printed < calls.size(); ++printed) {
            QJsonObject body = calls[printed].body;
            if (body.contains("password"))
                body.insert("password", "***");   // never print a secret
            std::printf("%s %s\n", qPrintable(calls[printed].name),
                        QJsonDocument(body).toJson(QJsonDocument::Compact).constData());
        }
        std::fflush(stdout);
    });
    timer.start(200);
    return app.exec();
}

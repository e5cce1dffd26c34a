#include "core/data_service.h"

#include "core/dispatcher.h"
#include "core/http_front.h"
#include "core/idempotency_store.h"

DataService::DataService(const HttpLimits &limits, QObject *parent)
    : QObject(parent)
    , m_dispatcher(std::make_unique<Dispatcher>(m_storage, m_registry))
    , m_front(new HttpFront(*m_dispatcher, limits, this))
{
}

DataService::~DataService()
{
    // The front's sockets must go before the dispatcher and the storage they answer from.
    delete m_front;
}

bool DataService::open(const QString &databaseFile, const RouteDeclarer &declare, QString *error)
{
    if (declare)
        declare(m_registry);
    if (!m_registry.problems().isEmpty()) {
        if (error)
            *error = m_registry.problems().join(QLatin1Char('\n'));
        return false;
    }
    try {
        m_storage.open(databaseFile);
        Transaction transaction(m_storage, Transaction::Write);
        m_storage.migrate(m_registry.tables());
        IdempotencyStore(m_storage).prepare();
        for (const RouteRegistry::Index &index : m_registry.indexes())
            m_storage.ensureIndex(index.table, index.columns);
        transaction.commit();
    } catch (const StorageError &e) {
        if (error)
            *error = QString::fromStdString(e.what());
        return false;
    }
    return true;
}

bool DataService::listen(const QHostAddress &address, quint16 port, QString *error)
{
    return m_front->start(address, port, error);
}

QString DataService::listeningWarning(const QHostAddress &address)
{
    if (address.isLoopback())
        return {};
    return QStringLiteral("warning: listening on %1, which other machines can reach. The data server has no "
                          "authentication: anyone who reaches it can read and change every record. Use 127.0.0.1 "
                          "unless this network is trusted.")
        .arg(address.toString());
}

quint16 DataService::port() const
{
    return m_front->port();
}

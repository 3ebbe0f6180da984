#include "documents/word/office_connection.h"

#include "documents/word/uno_support.h"

#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/connection/Connector.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <cppuhelper/bootstrap.hxx>

#include <QByteArray>

using namespace css;
using UnoSupport::toOUString;

namespace {

// Where the installed office keeps its UNO bootstrap settings.
QByteArray defaultUreBootstrap()
{
    return QByteArrayLiteral("vnd.sun.star.pathname:" SEPRANA_OFFICE_PROGRAM_DIR "/fundamentalrc");
}

} // namespace

LocalUno::LocalUno()
{
    // The UNO runtime finds its types and services through this setting;
    // without it bootstrapping fails.
    if (qEnvironmentVariableIsEmpty("URE_BOOTSTRAP"))
        qputenv("URE_BOOTSTRAP", defaultUreBootstrap());
    m_context = cppu::defaultBootstrap_InitialComponentContext();
}

LocalUno::~LocalUno()
{
    try {
        const uno::Reference<lang::XComponent> component(m_context, uno::UNO_QUERY);
        if (component.is())
            component->dispose();
    } catch (...) {
        // Going away anyway.
    }
}

OfficeConnection::OfficeConnection(std::shared_ptr<LocalUno> local, const QString &pipeName)
    : m_local(std::move(local))
{
    const uno::Reference<uno::XComponentContext> &ctx = m_local->context();
    const uno::Reference<connection::XConnector> connector = connection::Connector::create(ctx);
    const uno::Reference<connection::XConnection> pipe =
        connector->connect(toOUString(QStringLiteral("pipe,name=") + pipeName));
    const uno::Reference<bridge::XBridgeFactory2> factory = bridge::BridgeFactory::create(ctx);
    // A bridge of its own, which ends by itself once nothing uses it. It is
    // never disposed by hand: the UNO runtime shares one proxy per remote
    // object across all bridges to the same office, so an object reached
    // through this connection may well travel over an earlier bridge, and
    // disposing a bridge would break the other connections.
    const uno::Reference<bridge::XBridge> bridge =
        factory->createBridge(rtl::OUString(), rtl::OUString::createFromAscii("urp"), pipe, nullptr);
    m_remote.set(bridge->getInstance(rtl::OUString::createFromAscii("StarOffice.ComponentContext")),
                 uno::UNO_QUERY);
    if (!m_remote.is())
        throw UnoSupport::OfficeError{QStringLiteral("LibreOffice не выдал свой контекст компонентов")};
}

OfficeConnection::~OfficeConnection()
{
    try {
        m_desktop.clear();
        m_remote.clear();
    } catch (...) {
        // Releasing objects of an office that has gone cannot fail loudly.
    }
}

uno::Reference<frame::XDesktop2> OfficeConnection::desktop()
{
    if (!m_desktop.is())
        m_desktop = frame::Desktop::create(m_remote);
    return m_desktop;
}

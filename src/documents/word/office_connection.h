#pragma once

// One connection (URP bridge over the office's named pipe) to the running
// office. Internal to the word-processor sources: it carries UNO types.

#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/uno/Reference.hxx>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <QString>

#include <memory>

// Our own end of UNO: the local component context that knows the types and
// makes connectors and bridges. Made once per office process object; the
// connections keep it alive until the last of them is gone.
class LocalUno
{
public:
    // Throws when the office's UNO runtime cannot be loaded.
    LocalUno();
    ~LocalUno();
    LocalUno(const LocalUno &) = delete;
    LocalUno &operator=(const LocalUno &) = delete;

    const css::uno::Reference<css::uno::XComponentContext> &context() const { return m_context; }

private:
    css::uno::Reference<css::uno::XComponentContext> m_context;
};

class OfficeConnection
{
public:
    // Connects to the pipe and asks for the office's component context.
    // Throws NoConnectException while nobody listens on the pipe, other
    // UNO exceptions when the office misbehaves.
    OfficeConnection(std::shared_ptr<LocalUno> local, const QString &pipeName);
    // Lets go of the office's objects; the office itself goes on.
    ~OfficeConnection();
    OfficeConnection(const OfficeConnection &) = delete;
    OfficeConnection &operator=(const OfficeConnection &) = delete;

    const css::uno::Reference<css::uno::XComponentContext> &context() const { return m_remote; }
    // The office's desktop (loads, lists and terminates documents).
    css::uno::Reference<css::frame::XDesktop2> desktop();

private:
    std::shared_ptr<LocalUno> m_local;
    css::uno::Reference<css::uno::XComponentContext> m_remote;
    css::uno::Reference<css::frame::XDesktop2> m_desktop;
};

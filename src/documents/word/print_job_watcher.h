#pragma once

// Listens to the print jobs of one document and tells whether the printing
// system took the job. Internal to the word-processor sources (UNO types).

#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/uno/Reference.hxx>
#include <com/sun/star/view/XPrintJobListener.hpp>

#include <chrono>

class PrintJobWatcher
{
public:
    enum class Outcome { HandedOver, Failed, Unknown };

    // Starts listening to the document's print jobs.
    explicit PrintJobWatcher(const css::uno::Reference<css::frame::XModel> &document);
    // Stops listening.
    ~PrintJobWatcher();
    PrintJobWatcher(const PrintJobWatcher &) = delete;
    PrintJobWatcher &operator=(const PrintJobWatcher &) = delete;

    // Waits (at most the limit) for the job's final state. Without a
    // printing system the office reports a spooling failure, not silence.
    Outcome waitForOutcome(std::chrono::milliseconds limit);

private:
    class Listener;
    css::uno::Reference<css::frame::XModel> m_document;
    Listener *m_state; // owned through m_listener (a UNO object counts its references)
    css::uno::Reference<css::view::XPrintJobListener> m_listener;
};

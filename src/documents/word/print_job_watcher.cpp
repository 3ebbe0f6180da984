#include "documents/word/print_job_watcher.h"

#include <com/sun/star/view/PrintableState.hpp>
#include <com/sun/star/view/XPrintJobBroadcaster.hpp>
#include <cppuhelper/implbase1.hxx>

#include <condition_variable>
#include <mutex>
#include <optional>

using namespace css;

// Called by the office over the bridge, on a thread of the bridge.
class PrintJobWatcher::Listener : public cppu::WeakImplHelper1<view::XPrintJobListener>
{
public:
    void SAL_CALL printJobEvent(const view::PrintJobEvent &event) override
    {
        std::optional<Outcome> outcome;
        switch (event.State) {
        case view::PrintableState_JOB_SPOOLED:
        case view::PrintableState_JOB_COMPLETED:
            outcome = Outcome::HandedOver;
            break;
        case view::PrintableState_JOB_ABORTED:
        case view::PrintableState_JOB_FAILED:
        case view::PrintableState_JOB_SPOOLING_FAILED:
            outcome = Outcome::Failed;
            break;
        default:
            break; // started: the end is still to come
        }
        if (!outcome)
            return;
        {
            const std::lock_guard lock(m_mutex);
            // A failure reported along the way wins over a later "spooled".
            if (m_outcome != Outcome::Failed)
                m_outcome = *outcome;
        }
        m_changed.notify_all();
    }

    void SAL_CALL disposing(const lang::EventObject &) override {}

    Outcome wait(std::chrono::milliseconds limit)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, limit, [this] { return m_outcome != Outcome::Unknown; });
        return m_outcome;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    Outcome m_outcome = Outcome::Unknown;
};

PrintJobWatcher::PrintJobWatcher(const uno::Reference<frame::XModel> &document)
    : m_document(document)
    , m_state(new Listener)
    , m_listener(m_state)
{
    const uno::Reference<view::XPrintJobBroadcaster> broadcaster(m_document, uno::UNO_QUERY_THROW);
    broadcaster->addPrintJobListener(m_listener);
}

PrintJobWatcher::~PrintJobWatcher()
{
    try {
        const uno::Reference<view::XPrintJobBroadcaster> broadcaster(m_document, uno::UNO_QUERY);
        if (broadcaster.is())
            broadcaster->removePrintJobListener(m_listener);
    } catch (...) {
        // The document or its office is gone; so is the subscription.
    }
}

PrintJobWatcher::Outcome PrintJobWatcher::waitForOutcome(std::chrono::milliseconds limit)
{
    return m_state->wait(limit);
}

#pragma once

#include "common/seams.h"

#include <memory>

// The production seams: real Qt boxes, dialogs, desktop services and the
// system clipboard.
class QtSeams
{
public:
    QtSeams();
    ~QtSeams();
    Seams seams() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

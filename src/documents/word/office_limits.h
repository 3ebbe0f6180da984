#pragma once

#include <QString>

#include <chrono>

// A time limit as the messages about it say it: "2", "0.5", "120" seconds.
inline QString secondsText(std::chrono::milliseconds limit)
{
    return QString::number(std::chrono::duration<double>(limit).count(), 'g', 3);
}

#pragma once
// Today's date and the time of day, as the console reports them.

#include <string>

namespace bm {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::string dateText() const = 0;  // "mm-dd-yyyy"
    virtual std::string timeText() const = 0;  // "hh:mm:ss", 24-hour
};

class SystemClock final : public Clock {
public:
    std::string dateText() const override;
    std::string timeText() const override;
};

class FixedClock final : public Clock {
public:
    FixedClock(std::string date, std::string time) : date_(std::move(date)), time_(std::move(time)) {}
    std::string dateText() const override { return date_; }
    std::string timeText() const override { return time_; }

private:
    std::string date_;
    std::string time_;
};

}  // namespace bm

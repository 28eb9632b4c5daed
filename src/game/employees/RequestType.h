#pragma once

#include <cstdint>

namespace cubiklo {

// What an employee asks for next; RequestValue is dollars for a raise, days for holidays.
enum class RequestType : std::int32_t {
  PayRaise = 0,
  Holidays = 1,
};

}  // namespace cubiklo

// What the in-mission menu asks of the one mission with an exchange (Mission15):
// whether the exchange can still be offered, and the exchange itself. The mission's
// class takes the role by deriving from it.
#pragma once

namespace nudge {

class ExchangeMission {
 public:
  virtual ~ExchangeMission() = default;
  // True once the exchange (or the change that replaces it) has happened.
  virtual bool ExchangeDone() const = 0;
  virtual void Btn_Exchange() = 0;
};

}  // namespace nudge

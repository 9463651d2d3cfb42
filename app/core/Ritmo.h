#pragma once
// Paces a display that a long step would otherwise update for every document: an update may be
// shown once the interval has passed since the last one shown.
#include <chrono>
#include <functional>

class TRitmo {
public:
  using TRelogio = std::function<std::chrono::steady_clock::time_point()>;

  explicit TRitmo(std::chrono::milliseconds intervalo, TRelogio relogio = &std::chrono::steady_clock::now)
      : intervalo_(intervalo), relogio_(std::move(relogio)) {}

  // The interval has passed since the last update shown (or none was shown yet).
  bool Livre() const { return !mostrou_ || relogio_() - ultima_ >= intervalo_; }
  // An update was shown now.
  void Marca() {
    ultima_ = relogio_();
    mostrou_ = true;
  }

private:
  std::chrono::milliseconds intervalo_;
  TRelogio relogio_;
  std::chrono::steady_clock::time_point ultima_{};
  bool mostrou_ = false;
};

#pragma once
// What every panel offers to helpers that open and close it without knowing its type (the
// auto-close countdown, tab contents).
namespace Kestrel::UI {

class IShowHide {
 public:
  virtual ~IShowHide() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsVisible() const = 0;
};

}  // namespace Kestrel::UI

#pragma once
// Local notifications and sound as start-up and the game manager call them. Both stand in, doing
// nothing, until the notification and sound tasks replace them with the real managers.
namespace app {

class INotifications {
 public:
  virtual ~INotifications() = default;
  virtual void Init() = 0;
  // Every reminder, when the app goes to the background during play.
  virtual void ScheduleAll() = 0;
  // When the player is back.
  virtual void CancelAll() = 0;
};

class NoNotifications final : public INotifications {
 public:
  void Init() override {}
  void ScheduleAll() override {}
  void CancelAll() override {}
};

class ISoundService {
 public:
  virtual ~ISoundService() = default;
  virtual void Init() = 0;
};

class SilentSound final : public ISoundService {
 public:
  void Init() override {}
};

}  // namespace app

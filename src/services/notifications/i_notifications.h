#pragma once
// Local reminders as start-up and the game manager call them.
//
// Contract:
// - Init starts the platform's notification service; start-up calls it once, before anything else
//   here.
// - ScheduleAll schedules every reminder, when the app goes to the background during play;
//   CancelAll cancels every pending one when the player is back. Either may come any number of
//   times, in any order; cancelling with nothing pending does nothing.
// Main thread only.

class INotifications {
 public:
  virtual ~INotifications() = default;
  virtual void Init() = 0;
  virtual void ScheduleAll() = 0;
  virtual void CancelAll() = 0;
};

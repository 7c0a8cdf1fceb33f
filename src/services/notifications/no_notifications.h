#pragma once
// Stands in until the real reminders land: schedules nothing, so nothing is ever cancelled.
#include "services/notifications/i_notifications.h"

class NoNotifications final : public INotifications {
 public:
  void Init() override {}
  void ScheduleAll() override {}
  void CancelAll() override {}
};

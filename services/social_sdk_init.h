// SocialSdkInit: starts the social-network service and tells it about every
// app activation: once when the service reports it has started, and on each
// resume from a pause while it is started.
// It sits on its own object in the loading scene and keeps that object across
// scene loads, so resumes during play are reported too.
// Does NOT: log in, share, or report anything before the service has started.
#pragma once

#include "platform/scene/component.h"

class SocialSdkInit : public platform::Component {
 public:
  std::string_view TypeName() const override { return "SocialSdkInit"; }

 protected:
  void OnCreate() override;
  void OnApplicationPause(bool paused) override;
};

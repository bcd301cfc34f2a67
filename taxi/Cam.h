#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "shared/RoadAhead.h"

class TargetWalker;

/// The main camera's follower: once started, keeps the taxi where it was on screen. Until the first
/// follow it stands over the start line, which sits `StartLineBelowCentre` of the view's half height
/// below the middle: the framing the taxi keeps while it is followed. While following, the view also
/// leads the way the road goes a little ahead of the taxi, so that a sideways or downward stretch shows
/// as much road ahead, already as the taxi turns onto it; and it opens wider while that way runs
/// sideways, where a portrait screen shows little of the road ahead.
class Cam : public engine::Component {
public:
    /// The taxi.
    engine::Ref<TargetWalker> Car;
    /// The camera follows the taxi.
    bool followCamera = false;
    /// The background map.
    engine::Ref<engine::GameObject> map;
    /// Taxi position minus camera position when the follow started.
    float xoff = 0;
    float yoff = 0;
    /// The start line the standing camera frames (none: the camera stands where the scene put it).
    engine::Ref<engine::Transform> StartLine;
    /// How far below the view's middle the start line sits, as a fraction of the half height.
    float StartLineBelowCentre = 0.45f;
    /// Lead across the screen for a taxi driving sideways, as a fraction of the view's half width (the
    /// taxi stays whole down to a 1:2 screen).
    float LeadAcross = 0.7f;
    /// Seconds in which the lead follows a change of way (about two thirds of the way).
    float LeadSeconds = 0.2f;
    /// Fastest the lead moves across the screen, units a second: a slower slide keeps the cross
    /// traffic going the way it goes on screen.
    float LeadAcrossSpeed = 10;
    /// How far along the road ahead of the taxi the view looks for the way to lead.
    float LeadAhead = 6;
    /// How much larger the view grows while the way ahead runs sideways, as a fraction of its size (it
    /// shows farther both ahead and up and down the cross streets).
    float ZoomAcross = 0.5f;
    /// Seconds in which the view's size follows a change of way (about two thirds of the way).
    float ZoomSeconds = 0.4f;

    /// Takes the transforms and places the map (needs `Car`, so it runs before the first frame).
    void start() override;
    /// Starts following from the current framing.
    void StartFollowCamera();
    /// Follows the taxi after every other per-frame work.
    void lateUpdate() override;
    /// Where the view's centre settles relative to its followed framing for a taxi heading `heading`
    /// (a unit vector): nothing when it drives up, the taxi raised to the middle and moved aside when it
    /// drives sideways (by a share of the view's width as it settles for that heading), raised to the
    /// upper part when it drives down.
    engine::Vec3 LeadFor(engine::Vec3 heading) const;
    /// The view's size relative to the unzoomed one once it has settled for a heading `heading`.
    float ZoomFor(engine::Vec3 heading) const;
    /// The view's size now relative to the unzoomed one.
    float Zoom() const { return zoom_; }
    /// The zoom `dt` seconds on from `zoom`, following towards `target` within `ZoomSeconds`.
    float ZoomAfter(float zoom, float target, float dt) const;
    /// The unit direction from the taxi to its way `LeadAhead` further on (its heading at the road's end).
    engine::Vec3 WayAhead();
    /// The lead `dt` seconds on from `lead`, following towards `target` within `LeadSeconds`.
    engine::Vec3 LeadAfter(engine::Vec3 lead, engine::Vec3 target, float dt) const;

private:
    engine::Transform* thisCam = nullptr;
    engine::Ref<engine::Transform> thisCar;
    engine::Vec3 offset;
    engine::Vec3 lead_;
    float zoom_ = 1;
    /// The view's size before zooming (set by whoever sizes the camera for the screen), and the size
    /// this follower last gave it.
    float unzoomed_ = 0, zoomed_ = 0;
    /// Half the view's height before zooming.
    float unzoomedHalfHeight() const;
    bool followedOnce_ = false;
    RoadAhead road_;
};

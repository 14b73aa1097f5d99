// UIEvent, settings panel: the sound and vibration switches and the close button.
#include "base/Log.h"
#include "engine/tween/TweenSystem.h"
#include "services/AudioManager.h"
#include "services/PhonePluginHelper.h"
#include "ui/UIEvent.h"
#include "ui/UiWidgets.h"

using namespace ui_widgets;

namespace {
// The knob rests left while its setting is on, right while it is off.
constexpr float kKnobOnX = -30, kKnobOffX = 30;

void PlaceSwitch(engine::GameObject* knob, engine::GameObject* offMark, bool on) {
    Activate(offMark, !on);
    if (knob) knob->transform.SetLocalPosition({on ? kKnobOnX : kKnobOffX, 0, 0});
}
}  // namespace

void UIEvent::CloseSetBtn_OnClick() {
    ClickConventions("CloseSetBtn");
    CloseToEntrance(W().closeSetBtn, W().settingPanel);
}

void UIEvent::InitSound(const EventArgs& evt) {
    Log::Info("Sound    " + evt.At(0).ToString());
    PlaceSwitch(W().soundToggle, W().soundClose, evt.Bool(0));
}

void UIEvent::InitVibrate(const EventArgs& evt) {
    Log::Info("Vibrate    " + evt.At(0).ToString());
    PlaceSwitch(W().vibrateToggle, W().vibrateClose, evt.Bool(0));
}

void UIEvent::SlideSwitch(engine::GameObject* knob, engine::GameObject* offMark, bool now, Action done) {
    engine::TweenSystem* tw = engine::TweenSystem::Of(*this);
    if (!knob || !tw) return;
    // Not locked: a second press during the slide reads the same old setting and ends alike.
    tw->LocalMoveX(knob, now ? kKnobOffX : kKnobOnX, 0.2f).OnComplete([offMark, now, done = std::move(done)] {
        Activate(offMark, now);
        done();
    });
}

void UIEvent::SoundBtn_OnClick() {
    ClickConventions("Sound");
    AudioManager* audio = m->audioManager;
    if (!audio) return;
    const bool now = audio->isSound;
    SlideSwitch(W().soundToggle, W().soundClose, now, [audio, now] {
        audio->SetIsSound(!now);
        if (now)
            audio->PauseBGAudio();
        else
            audio->ReStartBGAudio();
    });
}

void UIEvent::VibrateBtn_OnClick() {
    ClickConventions("Vibrate");
    PhonePluginHelper* plugin = m->phonePluginHelper;
    if (!plugin) return;
    const bool now = plugin->isVibrate;
    SlideSwitch(W().vibrateToggle, W().vibrateClose, now, [plugin, now] { plugin->SetIsVibrate(!now); });
}

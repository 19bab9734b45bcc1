/*
 * Sets up the test effect's controls and meters, counts settings restores, turns key strokes into
 * gain edits and supplies the view. Controls are reached by number, so InitializeEffect has to run
 * before the other methods use them.
 */
#include "Tests/Platform/PlugInLibrary/TestPlugin/TestGainProcess.h"

#include "Platform/PlugInLibrary/CPlugInError.h"
#include "Platform/PlugInLibrary/CPluginControl_Discrete.h"
#include "Platform/PlugInLibrary/CPluginControl_LinearLevel.h"
#include "Platform/PlugInLibrary/CPluginControl_OnOff.h"
#include "Tests/Platform/PlugInLibrary/TestPlugin/TestGainIds.h"
#include "Tests/Platform/PlugInLibrary/TestPlugin/TestGainView.h"

TestGainProcess::TestGainProcess() = default;

// The process owns the view it created; without one, deleting the null pointer does nothing.
TestGainProcess::~TestGainProcess() { delete mView; }

// Controls are numbered from 1 in the order they are added, and that order must match
// TestGain::Control. Moving one call would make kGain and the others point at the wrong control.
void TestGainProcess::InitializeEffect() {
    AddControl(new CPluginControl_OnOff(FourCharCode("bypa"), "Master Bypass\nMstr Byp\nMByp\nByp", false, true));
    DefineMasterBypassControlIndex(TestGain::kBypass);
    AddControl(new CPluginControl_LinearLevel(FourCharCode("gain"), "Gain\nGn", -24.0, 24.0, 0.1, 0.0, true, 1));
    AddControl(new CPluginControl_Discrete(FourCharCode("keyU"), "Use Key\nKey", 0, 1, 0, true));
    AddControl(new CPluginControl_Discrete(FourCharCode("ltcy"), "Latency\nLat", 0, 4096, 0, false));
    AddControl(new CPluginControl_Discrete(FourCharCode("btch"), "Batches\nBt", 0, 1000000, 0, false));
    AddControl(new CPluginControl_Discrete(FourCharCode("last"), "Last Host Control\nLast", 0, 100, 0, false));
    AddMeter("Input", 0, 0);
    AddMeter("Output", 1, 0);
    // Checked last, so that a refusal leaves controls behind for the library to clear.
    if (GetSampleRate() < 8000.0 || GetSampleRate() > 384000.0)
        throw CPlugInError(TestGain::kBadSampleRate);
}

ComponentResult TestGainProcess::SetChunk(OSType id, SFicPlugInChunk* chunk) {
    if (id == PlugInLib::kControlSettingsChunkId) {
        CPluginControl* batches = GetControl(TestGain::kBatches);
        SetControlValue(TestGain::kBatches, batches->ConvertDiscreteToControl(batches->GetDiscrete() + 1));
    }
    return CEffectProcess::SetChunk(id, chunk);
}

bool TestGainProcess::HandlesKeyStroke(std::int32_t key) {
    if (key != '+' && key != '-')
        return false;
    CPluginControl* gain = GetControl(TestGain::kGain);
    TouchControl(TestGain::kGain);
    // The conversion limits the result to the range, so + at 23.5 dB gives 24. Touch and release
    // enclose the change as one edit.
    SetControlValue(TestGain::kGain,
                    gain->ConvertContinuousToControl(gain->GetContinuous() + (key == '+' ? 1.0 : -1.0)));
    ReleaseControl(TestGain::kGain);
    return true;
}

CPlugInView* TestGainProcess::CreateCustomPlugInView() {
    // The view is built on the first request and handed out again afterwards.
    if (!mView)
        mView = new TestGainView;
    return mView;
}

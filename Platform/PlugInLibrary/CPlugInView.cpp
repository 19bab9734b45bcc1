#include "Platform/PlugInLibrary/CPlugInView.h"

#include "Platform/PlugInLibrary/EffectInstanceLink.h"

namespace {
thread_local DrawingPort* tCurrentPort = nullptr;
}

CPlugInView::CPlugInView() = default;

CPlugInView::~CPlugInView() {
    if (mLink)
        mLink->ViewDestroyed(this);
}

void CPlugInView::SavePort() {
    if (mSavedCount < kMaxSavedPorts)
        mSavedPorts[mSavedCount] = tCurrentPort;
    ++mSavedCount;
    tCurrentPort = mPort;
}

void CPlugInView::RestorePort() {
    if (mSavedCount == 0)
        return;
    --mSavedCount;
    if (mSavedCount < kMaxSavedPorts)
        tCurrentPort = mSavedPorts[mSavedCount];
}

DrawingPort* CPlugInView::GetCurrentPort() { return tCurrentPort; }

void CPlugInView::RequestRedraw(std::int32_t, std::int32_t) {
    if (mLink)
        mLink->RequestViewRedraw();
}

void CPlugInView::Idle() {}

void CPlugInView::Draw(const PlugInViewRect&) {}

void CPlugInView::SetPort(DrawingPort* port) { mPort = port; }

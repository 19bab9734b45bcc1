/*
 * Reports editor-side changes to the host as pairs of a four-character id and a value. Changes
 * arrive by two ways, workspace messages and the value changes of controllers added to this
 * container, and both end in PostParameter, which asks GetParameterValue for the current value.
 * The last character of a numbered id is its digit, and zones are numbered in another order for
 * the host than in the workspace. The controller keys link OnWorkspaceAttached, which hands them
 * out, with GetParameterIdOfKey, which turns them back into ids, so the two have to change
 * together.
 */
#include "Kavrel/Source/KavrelParameterPoster.h"

#include "Kavrel/Source/KavrelEditorCommon.h"
#include "Kavrel/Source/KavrelWorkspace.h"
#include "VSTFramework/Source/MetaClassHolder.h"
#include "VSTFramework/Source/PluginCore.h"

namespace {

// Controller keys of the container.
constexpr std::int32_t kKeyAutoOutGain = 0;
constexpr std::int32_t kKeyRMS = 1;
constexpr std::int32_t kKeyLimiterSpeed = 2;
constexpr std::int32_t kKeyKeyInput = 3;
// One key per filter from here on: three filters take 10 to 12, and 13 directly behind is already
// in use.
constexpr std::int32_t kKeyKeyFilterType = 10; // + key filter
constexpr std::int32_t kKeyKeyAudition = 13;
constexpr std::int32_t kKeyAdvancedView = 14;
constexpr std::int32_t kKeyLinkUp = 15;
constexpr std::int32_t kKeyLinkDown = 16;
constexpr std::int32_t kKeyMapView = 18;
// Four keys, 19 to 22, ending right before the release links, which take 23 to 26.
constexpr std::int32_t kKeyAttackLink = 19;  // + host zone
constexpr std::int32_t kKeyReleaseLink = 23; // + host zone
// Zones with a ratio, attack, release and links. The top boundary, digit 5 for the host, is not
// counted.
constexpr std::int32_t kNumHostZones = 4;

// The digit of ids such as 'inz3' (1 .. 9), or 0 when the last character is no digit.
std::int32_t DigitOf(std::uint32_t id) {
    // The last character sits in the lowest byte: 'inz3' gives 3, while 'krms' and a digit 0 both
    // give 0.
    const std::uint32_t c = id & 0xFFu;
    return c >= '1' && c <= '9' ? static_cast<std::int32_t>(c - '0') : 0;
}

// The id with the last character replaced by '1': the family of a numbered id.
std::uint32_t FamilyOf(std::uint32_t id) { return (id & ~0xFFu) | '1'; }

// The offset counts from 0 and is added to the character itself: 'kfT1' with 2 gives 'kfT3'. It
// does not carry past '9', so callers keep it small.
std::uint32_t Numbered(std::uint32_t first, std::int32_t offset) { return first + static_cast<std::uint32_t>(offset); }

float Flag(bool on) { return on ? 1.0f : 0.0f; }

} // namespace

// Kept by hand, not taken from the record table: hosts are sent a workspace switch in this order,
// family by family, with 'ratX' after the ratios.
const std::array<std::uint32_t, 59> KavrelParameterPoster::ParameterIdTable = {
    'kins', 'krms', 'look', 'kfT1', 'kfT2', 'kfT3', 'kfE1', 'kfE2', 'kfE3', 'kfF1', 'kfF2',        'kfF3',
    'kfg1', 'kfg2', 'kfg3', 'kfS1', 'kfS2', 'kfS3', 'kgan', 'kAud', 'inGn', 'outG', 'outA',        'limT',
    'inz1', 'inz2', 'inz3', 'inz4', 'inz5', 'rat1', 'rat2', 'rat3', 'rat4', 'ratX', 'mxOu',        'atz1',
    'atz2', 'atz3', 'atz4', 'rez1', 'rez2', 'rez3', 'rez4', 'wksp', 'adva', 'lnkU', 'lnkD',        '1stZ',
    'ioSc', 'aLk1', 'aLk2', 'aLk3', 'aLk4', 'rLk1', 'rLk2', 'rLk3', 'rLk4', 'seKf', kNoParameterId};

KavrelParameterPoster::KavrelParameterPoster(PluginCore* plugin, KavrelEditorCommon* common)
    : ControlContainer(plugin), KavrelWorkspaceObserver(plugin, common) {
    // Paired with the release in the destructor. That does not run when the constructor throws,
    // hence the release in the handler below.
    AcquireMetaClass();
    try {
        // Connects the workspace that is current now instead of waiting for the next switch, and
        // posts 'wksp' as a switch would.
        OnWorkspaceAttached();
    } catch (...) {
        ReleaseMetaClass();
        throw;
    }
}

KavrelParameterPoster::~KavrelParameterPoster() {
    // The controls go first, while the meta class is still held.
    RemoveAllControls();
    ReleaseMetaClass();
}

std::int32_t KavrelParameterPoster::GetKeyFilterIndexOfId(std::uint32_t id) {
    const std::uint32_t family = FamilyOf(id);
    const std::int32_t digit = DigitOf(id);
    // Rejects ids without a digit and digits beyond the last filter before the family is looked
    // at. 'kfF2' gives 1, and 'inz2' passes here but fails in the switch with -1.
    if (digit < 1 || digit > KavrelWorkspace::kNumKeyFilters)
        return -1;
    switch (family) {
    case 'kfS1':
    case 'kfF1':
    case 'kfE1':
    case 'kfg1':
    case 'kfT1':
        return digit - 1;
    default:
        return -1;
    }
}

std::uint32_t KavrelParameterPoster::GetParameterIdOfKey(std::int32_t key) {
    switch (key) {
    case kKeyAutoOutGain:
        return 'outA';
    case kKeyRMS:
        return 'krms';
    case kKeyLimiterSpeed:
        return 'limT';
    case kKeyKeyInput:
        return 'kins';
    case kKeyKeyAudition:
        return 'kAud';
    case kKeyAdvancedView:
        return 'adva';
    case kKeyLinkUp:
        return 'lnkU';
    case kKeyLinkDown:
        return 'lnkD';
    case kKeyMapView:
        return 'ioSc';
    default:
        break;
    }
    // The ranges exclude their upper end and rely on the key blocks not overlapping. Key 11 gives
    // 'kfT2', key 20 'aLk2' and key 25 'rLk3'.
    if (key >= kKeyKeyFilterType && key < kKeyKeyFilterType + KavrelWorkspace::kNumKeyFilters)
        return Numbered('kfT1', key - kKeyKeyFilterType);
    if (key >= kKeyAttackLink && key < kKeyAttackLink + kNumHostZones)
        return Numbered('aLk1', key - kKeyAttackLink);
    if (key >= kKeyReleaseLink && key < kKeyReleaseLink + kNumHostZones)
        return Numbered('rLk1', key - kKeyReleaseLink);
    // A key outside the list is dropped by OnControlValueChanged.
    return kNoParameterId;
}

void KavrelParameterPoster::OnWorkspaceAttached() {
    // Done before the new controllers are added, so those of the previous workspace no longer
    // report here. Without a workspace the container stays empty.
    RemoveAllControls();
    KavrelWorkspace* ws = GetWorkspace();
    KavrelEditorCommon* common = GetEditorCommon();
    if (ws) {
        AddControl(ws->GetAutoOutGainController(), kKeyAutoOutGain, false);
        AddControl(ws->GetRMSController(), kKeyRMS, false);
        AddControl(ws->GetLimiterSpeedController(), kKeyLimiterSpeed, false);
        AddControl(ws->GetKeyInputController(), kKeyKeyInput, false);
        for (std::int32_t i = 0; i < KavrelWorkspace::kNumKeyFilters; ++i)
            AddControl(ws->GetKeyFilterTypeController(i), kKeyKeyFilterType + i, false);
        // Belongs to the editor's common part and not to the workspace, but is added again because
        // the removal above took it out too.
        AddControl(common->GetKeyAuditionController(), kKeyKeyAudition, false);
        AddControl(ws->GetIOMapAdvancedViewController(), kKeyAdvancedView, false);
        AddControl(ws->GetIOMapHandleLinkUpController(), kKeyLinkUp, false);
        AddControl(ws->GetIOMapHandleLinkDownController(), kKeyLinkDown, false);
        AddControl(ws->GetIOMapViewController(), kKeyMapView, false);
        for (std::int32_t h = 0; h < kNumHostZones; ++h) {
            // The keys count in host order and the controllers in workspace order. For h = 0 the
            // links of zone 3 get keys 19 and 23, which turn into 'aLk1' and 'rLk1'.
            const std::int32_t zone = KavrelWorkspace::MapHostZoneIndex(h);
            AddControl(ws->GetZoneAttackLinkController(zone), kKeyAttackLink + h, false);
            AddControl(ws->GetZoneReleaseLinkController(zone), kKeyReleaseLink + h, false);
        }
    }
    // Outside the workspace test, so the selector is posted even when there is no workspace. The
    // other parameters are not posted by this method; PostAllParameters goes through them.
    if (common)
        PostParameter('wksp');
}

void KavrelParameterPoster::OnWorkspaceMessage(MsgCode code) {
    const KavrelWorkspace* ws = GetWorkspace();
    if (!ws)
        return;
    // Its meaning depends on the message: a key filter index from 0, or a zone in workspace order.
    // The messages for single values do not use it.
    const auto a = static_cast<std::int32_t>(GetMessageArgument());
    switch (code) {
    case KavrelWorkspace::kMsgOutputGain:
        PostParameter('outG');
        break;
    case KavrelWorkspace::kMsgInputGain:
        PostParameter('inGn');
        break;
    case KavrelWorkspace::kMsgKeyGain:
        PostParameter('kgan');
        break;
    case KavrelWorkspace::kMsgLookAhead:
        PostParameter('look');
        break;
    case KavrelWorkspace::kMsgKeyFilterSelected:
        PostParameter('seKf');
        break;
    case KavrelWorkspace::kMsgFirstActiveZone:
        PostParameter('1stZ');
        break;
    case KavrelWorkspace::kMsgKeyFilterEnabled:
        PostParameter(Numbered('kfE1', a));
        break;
    case KavrelWorkspace::kMsgKeyFilterFreq:
        PostParameter(Numbered('kfF1', a));
        break;
    case KavrelWorkspace::kMsgKeyFilterGain:
        PostParameter(Numbered('kfg1', a));
        break;
    case KavrelWorkspace::kMsgKeyFilterShape:
        PostParameter(Numbered('kfS1', a));
        break;
    // The top zone's entry (a = 4) forms 'atz5' / 'rez5', which the core ignores.
    case KavrelWorkspace::kMsgAttack:
        // Zone 3 maps to 0 and gives 'atz1'. GetParameterValue sends digit 1 through the same
        // function to get back to zone 3, so both places rely on the mapping being its own
        // inverse.
        PostParameter(Numbered('atz1', KavrelWorkspace::MapHostZoneIndex(a)));
        break;
    case KavrelWorkspace::kMsgRelease:
        PostParameter(Numbered('rez1', KavrelWorkspace::MapHostZoneIndex(a)));
        break;
    case KavrelWorkspace::kMsgIOMap: {
        // The message is not narrowed to one zone here: the boundary and ratio of each zone the
        // iterator visits are posted. The top boundary has no zone above it and so no ratio.
        const std::int32_t top = ws->GetTopBoundary();
        for (KavrelWorkspace::ZoneIterator it(*ws, false); it.IsValid(); it.Next()) {
            const std::int32_t b = it.GetZone();
            const std::int32_t host = KavrelWorkspace::MapHostZoneIndex(b);
            PostParameter(Numbered('inz1', host));
            if (b != top)
                PostParameter(Numbered('rat1', host));
        }
        // The output side of the top boundary, posted once after the loop and with force set,
        // unlike the other posts in this method.
        PostParameter('mxOu', true);
        break;
    }
    default:
        break;
    }
}

void KavrelParameterPoster::OnControlValueChanged(std::int32_t key, std::int32_t, GenericControl*) {
    const std::uint32_t id = GetParameterIdOfKey(key);
    // Keys without a parameter end here, so the host is not sent an id that stands for none.
    if (id != kNoParameterId)
        PostParameter(id);
}

void KavrelParameterPoster::PostAllParameters() {
    for (std::uint32_t id : ParameterIdTable) {
        // The last entry of the table is the end mark and not a parameter, so 58 of its 59 entries
        // are posted.
        if (id == kNoParameterId)
            break;
        PostParameter(id);
    }
}

void KavrelParameterPoster::PostParameter(std::uint32_t id, bool force) {
    if (PluginCore* plugin = GetPlugin())
        plugin->PostParameterToHost(id, GetParameterValue(id), force);
}

float KavrelParameterPoster::GetParameterValue(std::uint32_t id) const {
    KavrelEditorCommon* common = GetEditorCommon();
    KavrelWorkspace* ws = common ? common->GetWorkspace(-1) : nullptr;
    // Applies to each id, including 'wksp' and 'kAud', whose controllers do not belong to the
    // workspace.
    if (!ws)
        return 0.0f;
    const std::int32_t digit = DigitOf(id);
    // Host digits 1..4 name zones 3..0, digit 5 the top boundary.
    const std::int32_t zone = digit >= 1 ? KavrelWorkspace::MapHostZoneIndex(digit - 1) : -1;
    // -1 for ids that are not a key filter's, so the filter cases below test it before using it as
    // an index.
    const std::int32_t filter = GetKeyFilterIndexOfId(id);
    const bool hostZone = digit >= 1 && digit <= kNumHostZones;
    // Numbered ids are settled first by family, and the rest go on to the switch on the full id. A
    // digit outside a family's range gives 0 instead of reaching the workspace with a bad index.
    switch (FamilyOf(id)) {
    case 'inz1':
        // The one zone family that accepts digit 5: 'inz5' is the input side of the top boundary,
        // whose output side is 'mxOu'.
        return digit <= 5 && zone >= 0 ? ws->GetZoneBoundary(zone, false) : 0.0f;
    case 'rat1':
        // 'ratX' comes here as well, because FamilyOf turns its X into 1. Its digit is 0, so its
        // value is 0.
        return hostZone ? ws->GetZoneRatioInRange(zone) : 0.0f;
    case 'atz1':
        return hostZone ? ws->GetZoneAttack(zone) : 0.0f;
    case 'rez1':
        return hostZone ? ws->GetZoneRelease(zone) : 0.0f;
    case 'aLk1':
        return hostZone ? float(ws->GetZoneAttackLinkController(zone)->GetValue()) : 0.0f;
    case 'rLk1':
        return hostZone ? float(ws->GetZoneReleaseLinkController(zone)->GetValue()) : 0.0f;
    case 'kfE1':
        return filter >= 0 ? Flag(ws->IsKeyFilterEnabled(filter)) : 0.0f;
    case 'kfF1':
        return filter >= 0 ? ws->GetKeyFilterFreq(filter) : 0.0f;
    case 'kfg1':
        return filter >= 0 ? ws->GetKeyFilterGain(filter) : 0.0f;
    case 'kfS1':
        return filter >= 0 ? ws->GetKeyFilterShape(filter) : 0.0f;
    case 'kfT1':
        return filter >= 0 ? float(ws->GetKeyFilterTypeController(filter)->GetValue()) : 0.0f;
    default:
        break;
    }
    // Matches the full id, since the last character of these is part of the name and not a number.
    switch (id) {
    case 'mxOu':
        return ws->GetZoneBoundary(ws->GetTopBoundary(), true);
    case 'inGn':
        return ws->GetInputGainDb();
    case 'outG':
        return ws->GetOutputGainDb();
    case 'kgan':
        return ws->GetKeyGain();
    case 'look':
        return ws->GetLookAheadTime();
    case 'kAud':
        return float(common->GetKeyAuditionController()->GetValue());
    case 'wksp':
        return float(common->GetWorkspaceSelector()->GetValue());
    case '1stZ':
        return float(ws->GetFirstActiveZone());
    case 'seKf':
        return float(ws->GetSelectedKeyFilter());
    default:
        break;
    }
    // What is left are the switches and selectors with a controller of their own; an unknown id
    // has none and reads as 0.
    const GenericControl* controller = GetWorkspaceControllerOfId(*ws, id);
    return controller ? float(controller->GetValue()) : 0.0f;
}

// Covers the unnumbered controllers owned by the workspace. Filter types and links need an index
// and are read in GetParameterValue, as are 'kAud' and 'wksp' from the common part; all of these
// give null here.
GenericControl* KavrelParameterPoster::GetWorkspaceControllerOfId(KavrelWorkspace& workspace, std::uint32_t id) {
    switch (id) {
    case 'kins':
        return workspace.GetKeyInputController();
    case 'krms':
        return workspace.GetRMSController();
    case 'limT':
        return workspace.GetLimiterSpeedController();
    case 'lnkU':
        return workspace.GetIOMapHandleLinkUpController();
    case 'lnkD':
        return workspace.GetIOMapHandleLinkDownController();
    case 'ioSc':
        return workspace.GetIOMapViewController();
    case 'adva':
        return workspace.GetIOMapAdvancedViewController();
    case 'outA':
        return workspace.GetAutoOutGainController();
    default:
        return nullptr;
    }
}

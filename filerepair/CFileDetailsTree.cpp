/*
 * Turns one saved record, or the user file, into a tree of labelled lines for display. A setter
 * stores the kind, the file name and a decoded copy of the caller's record. BuildModel then picks
 * the builder for that kind, and FillControl copies the finished model into the tree control.
 * Builders for kinds that live in indexed files show the caller's record first, then reload the
 * file and list its used entries. Settings link to parameter, response, batch and treatment files,
 * so their builder opens those too and reuses the same Add methods. A setter must run before a
 * build.
 */
#include "filerepair/CFileDetailsTree.h"

#include <vector>

#include "lib/records/CBLine1Texts.h"
#include "lib/records/CBLine2Texts.h"
#include "lib/records/CBLine4Texts.h"
#include "lib/records/CPluginTexts.h"
#include "lib/settings/ByteFields.h"
#include "lib/settings/CHqvFile.h"
#include "lib/settings/CKflFile.h"
#include "lib/settings/CUserFile.h"
#include "lib/settings/ProbeDefinition.h"
#include "platform/core/Text.h"

namespace {

using Node = CFileDetailsTree::Node;

// Compared with the probe base type of a parameter set in AddSettingsSet. A match makes
// AddRecording use the CO2 delta text and the soil treatment switch instead of the ordinary ones.
constexpr int kClosedSystemProbe = 5;
// Chamber types from this number upwards are shown as custom in AddProbeDetails, which then names
// the chamber base type as well. Type 4 is still standard, type 5 is the first custom one.
constexpr int kFirstCustomChamber = 5;

// Widens the float members of the records to the double that the %f conversions in the format
// strings expect.
double D(float v) {
    return static_cast<double>(v);
}

// The probe definition is stored inside the parameter set as raw bytes, so it is decoded anew at
// each call. The result is a separate value, and changing it would not change the set.
ProbeDefinition DefinitionOf(const ParamSet& set) {
    return ProbeDefinition::Read(set.probeDefinition.data());
}

// A text of several lines as one node: its line breaks become a separator.
std::string OneLine(std::string text, const char* separator) {
    // Only the pair \r\n counts as a line break; a lone \n stays in the text. Two breaks in a row
    // give two separators: "A\r\n\r\nB" with a single space becomes "A", two spaces, "B".
    const std::string sep = separator;
    // The search resumes behind the separator just written, not at its start. A separator that
    // itself held a line break would therefore not be replaced again and again.
    for (size_t at = text.find("\r\n"); at != std::string::npos;
         at = text.find("\r\n", at + sep.size())) {
        text.replace(at, 2, sep);
    }
    return text;
}

// Probe types 1 to 3, both ends included. AddLinkedParameterSet shows a light type only for these.
bool IsLeafCuvette(int probeType) {
    return probeType >= 1 && probeType <= 3;
}

}  // namespace

// Decodes the head at offset 0, then the levels packed directly behind it, level k starting at
// kSize of the head plus k times kSize of a level. No length is passed in, so the caller must
// supply a buffer that covers the head, the levels and the current level field.
CFileDetailsTree::BatchImage CFileDetailsTree::BatchImage::Read(const uint8_t* in) {
    BatchImage image;
    image.head.Read(in);
    for (size_t k = 0; k < image.levels.size(); ++k) {
        image.levels[k].Read(in + BatchHead::kSize + k * BatchLevel::kSize);
    }
    // Kept as stored, without a range check. BuildBatchResponseTree only compares it with the
    // level numbers, so a value outside the range marks no level as current and is never used as
    // an array index.
    image.currentLevel = le::GetI32(in + kOffCurrentLevel);
    return image;
}

// ---------------------------------------------------------------------------
// Setters

void CFileDetailsTree::SetTreatment(const std::string& file, const uint8_t* head,
                                    const uint8_t* items) {
    // Both pointers are needed. If either is null the group stays empty, and the tree then has the
    // "Current Treatment" node with nothing below it. The reset comes first so that a group from
    // an earlier call cannot survive.
    m_iKind = kFileTypeTreatment;
    m_szFile = file;
    m_Treatment.reset();
    if (head != nullptr && items != nullptr) {
        // The group as one record: its head, then its items.
        std::vector<uint8_t> bytes(TreatmentGroup::kSize);
        // The two buffers must hold kHeadSize bytes and the remaining kSize - kHeadSize bytes.
        // Together they fill the vector exactly, which gives FromBytes the single contiguous
        // record it reads.
        std::copy(head, head + TreatmentGroup::kHeadSize, bytes.begin());
        std::copy(items, items + (TreatmentGroup::kSize - TreatmentGroup::kHeadSize),
                  bytes.begin() + TreatmentGroup::kHeadSize);
        m_Treatment = TreatmentGroup::FromBytes(bytes.data());
    }
}

// Decodes the response at once and keeps the result, so building the tree later does not read the
// caller's buffer. A null pointer clears the previous response and leaves none, which
// BuildListedTree treats as "no current record".
void CFileDetailsTree::SetResponse(const std::string& file, const uint8_t* response) {
    m_iKind = kFileTypeResponse;
    m_szFile = file;
    m_Response.reset();
    if (response != nullptr) {
        m_Response = Response::FromBytes(response);
    }
}

// The folder is kept because the probe and chamber names are looked up through CHqvFile, which is
// constructed with it. As in the other setters, a null record clears the old one.
void CFileDetailsTree::SetParameters(const std::string& file, const uint8_t* set,
                                     const std::string& appFolder) {
    m_iKind = kFileTypeParameters;
    m_szFile = file;
    m_szAppFolder = appFolder;
    m_ParamSet.reset();
    if (set != nullptr) {
        m_ParamSet = ParamSet::FromBytes(set);
    }
}

// The level is passed on its own, apart from the levels inside the batch image, and is the one
// shown as the current batch response. Each pointer may be null by itself, but
// BuildBatchResponseTree adds nothing unless both records are present.
void CFileDetailsTree::SetBatchResponse(const std::string& file, const uint8_t* batch,
                                        const uint8_t* level) {
    m_iKind = kFileTypeBatchResponse;
    m_szFile = file;
    m_Batch.reset();
    m_Level.reset();
    if (batch != nullptr) {
        m_Batch = BatchImage::Read(batch);
    }
    if (level != nullptr) {
        // An empty level has to be put into the optional first, since Read fills an existing
        // object.
        m_Level = BatchLevel{};
        m_Level->Read(level);
    }
}

void CFileDetailsTree::SetSettings(const std::string& file, const uint8_t* main,
                                   const uint8_t* /*graph*/, const uint8_t* /*ranges*/,
                                   const std::string& appFolder) {
    m_iKind = kFileTypeSettings;
    m_szFile = file;
    m_szAppFolder = appFolder;
    m_SetMain.reset();
    if (main != nullptr) {
        // The raw main record is decoded by a temporary CSetFile, and only its m_Set is kept. No
        // file is opened here; the other records of the file are loaded when the tree is built.
        CSetFile::MainBytes bytes;
        std::copy(main, main + CSetFile::kMainSize, bytes.begin());
        CSetFile reader;
        reader.FromRecord(bytes);
        m_SetMain = reader.m_Set;
    }
}

// Takes no record, because BuildUserTree loads the user file itself from this path. Records left
// by earlier setters stay in their members but are ignored, as BuildModel chooses by m_iKind.
void CFileDetailsTree::SetUser(const std::string& file, const std::string& appFolder) {
    m_iKind = kFileTypeUser;
    m_szFile = file;
    m_szAppFolder = appFolder;
}

// Follows the kind stored by the last setter and does not depend on a tree having been built. A
// kind without a case gives an empty title.
std::string CFileDetailsTree::GetTitle() const {
    switch (m_iKind) {
        case kFileTypeUser:
            return "User Details";
        case kFileTypeSettings:
            return "Settings File";
        case kFileTypeParameters:
            return "Parameters File";
        case kFileTypeTreatment:
            return "Treament File";
        case kFileTypeResponse:
            return "Response File";
        case kFileTypeBatchResponse:
            return "Batch Response File";
        default:
            return "";
    }
}

// ---------------------------------------------------------------------------
// Building

void CFileDetailsTree::BuildTree() {
    // The returned reference is not needed here, because FillControl reads the same member.
    BuildModel();
    FillControl();
}

// Starts from an empty model, so repeated calls do not pile up nodes. A kind without a case leaves
// the model empty. The returned reference points at the member, so the next build changes what it
// shows.
const CDetailsTreeModel& CFileDetailsTree::BuildModel() {
    m_Model.Clear();
    switch (m_iKind) {
        case kFileTypeUser:
            BuildUserTree();
            break;
        case kFileTypeSettings:
            BuildSettingsTree();
            break;
        case kFileTypeParameters:
            BuildParametersTree();
            break;
        case kFileTypeTreatment:
            BuildTreatmentTree();
            break;
        case kFileTypeResponse:
            BuildResponseTree();
            break;
        case kFileTypeBatchResponse:
            BuildBatchResponseTree();
            break;
        default:
            break;
    }
    return m_Model;
}

// Replaces the whole content of the control with the model, walking it depth first so that a
// parent's handle exists before its children are inserted.
void CFileDetailsTree::FillControl() {
    using platform::HTREEITEM;
    DeleteAllItems();
    // Handles are gathered during the walk and opened only after everything is inserted, because a
    // tree view cannot expand an item that has no children yet.
    std::vector<HTREEITEM> expanded;
    struct Fill {
        CFileDetailsTree& tree;
        std::vector<HTREEITEM>& expanded;
        void operator()(Node node, HTREEITEM parent) const {
            const CDetailsTreeModel::Item& item = tree.m_Model.At(node);
            // The last argument is true for a group even when it has no children, and for a plain
            // text item as soon as it has some. "Current Setting", for instance, is added as text
            // but becomes a parent once a set is shown below it.
            const HTREEITEM handle = tree.InsertItem(item.text, parent, platform::TVI_LAST,
                                                     item.group || !item.children.empty());
            for (Node child : item.children) {
                (*this)(child, handle);
            }
            // Reached after the recursion over the children, so inner nodes enter the list before
            // the nodes around them and are opened first.
            if (item.expanded) {
                expanded.push_back(handle);
            }
        }
    };
    const Fill fill{*this, expanded};
    for (Node top : m_Model.TopNodes()) {
        fill(top, platform::TVI_ROOT);
    }
    for (HTREEITEM handle : expanded) {
        platform::TreeView::Expand(handle, platform::TVE_EXPAND);
    }
}

// Differs from AddGroupItem only in the group flag. A text item may still be given children, and
// several builders do so.
Node CFileDetailsTree::AddTextItem(Node parent, const std::string& text) {
    return m_Model.Add(parent, text, false);
}

Node CFileDetailsTree::AddGroupItem(Node parent, const std::string& text) {
    return m_Model.Add(parent, text, true);
}

// The status text may span several lines, while a node shows one, so its line breaks are turned
// into spaces.
std::string CFileDetailsTree::RecordFailureText(int status) {
    return "Unable to load this record: " + OneLine(CFileHelper::GetStatusText(status), " ");
}

std::string CFileDetailsTree::SettingsFailureText(int status) {
    return "Unable to load the settings file: " + OneLine(CFileHelper::GetStatusText(status), " ");
}

// Adds the root in any case and reports separately whether the file can be listed. An empty name
// gives the root "Unnamed File" and false, without asking for the file. Callers use false to stop
// after the record they already hold.
bool CFileDetailsTree::AddFileRoot(Node& root) {
    root = AddGroupItem(kTop, m_szFile.empty() ? "Unnamed File" : m_szFile);
    return !m_szFile.empty() && CFileHelper::FileExists(m_szFile, 0) == 1;
}

// Chains two loads: the user file names the settings file and the index and id of the set in it,
// and that set is then shown by AddSettingsSet. If the user file fails to load, the tree ends with
// the failure line.
void CFileDetailsTree::BuildUserTree() {
    const Node root = AddGroupItem(kTop, "Current User Settings");
    AddTextItem(root, m_szFile);
    CUserFile user;
    if (user.Load(m_szFile, 1) != 1) {
        AddTextItem(root, "Failed to load user file");
        return;
    }
    const Node details = AddGroupItem(
        root, platform::Format("User Details for: %s", user.m_Block1.UserName.c_str()));
    AddTextItem(details, platform::Format("ID = %d", user.m_Block1.UserId));
    AddTextItem(details, platform::Format("Email = %s", user.m_Block1.Email.c_str()));
    const Node port = AddTextItem(
        details, platform::Format("Connect to PELNO on Com Port %d", user.m_Block1.AnalyserPort));
    // Remembers where a line about the add-on port belongs. Whether there is an add-on is known
    // only once the parameter file of the set has been loaded, long after this port line was
    // added, so AddSettingsSet inserts the line behind it later.
    const AddOnLine addOn{details, port, user.m_Block1.AddOnPort};
    Expand(details);
    const Node setup = AddGroupItem(details, "Setup Details");
    const Node settings = AddGroupItem(setup, "Settings File");
    CSetFile set;
    const int loaded = set.GetDetails(user.m_Block3.SetFilePath, user.m_Block3.SetIndex,
                                      user.m_Block3.SetId, 0, 1);
    if (loaded == 1) {
        AddSettingsSet(settings, set.m_Set, &addOn);
    } else {
        // What the object holds after a failed load is not this user's set.
        AddTextItem(settings, SettingsFailureText(set.m_Status));
    }
    Expand(root);
}

// Shows the set given by the caller, then each used entry of the file. The caller's copy and the
// stored entry with the same index may differ, which is why that entry is listed again and marked
// as current.
void CFileDetailsTree::BuildSettingsTree() {
    Node root = kTop;
    const bool present = AddFileRoot(root);
    const Node current = AddTextItem(root, "Current Setting");
    if (m_SetMain) {
        AddSettingsSet(current, *m_SetMain, nullptr);
    }
    Expand(current);
    // Without a file on disk there is nothing to list, so only the caller's set is shown.
    if (!present) {
        Expand(root);
        return;
    }
    CSetFile file;
    // This first load is made for the index table; the set it may leave in the object is not
    // shown.
    file.GetDetails(m_szFile, 0, 0, 1, 1);
    // Without a record from the caller, -1 stands for "no current entry".
    const int32_t currentIndex = m_SetMain ? m_SetMain->Index : -1;
    // The loop walks a copy, because the same file object loads another set on each pass and may
    // change its own table while doing so.
    const auto table = file.m_IndexTable;
    int n = 0;
    for (const SetNameEntry& entry : table) {
        if (entry.Index == CSetFile::kFreeEntry) {
            continue;
        }
        // Counts used entries, not table positions. With entries used, free, used, the labels are
        // "Setting 1" and "Setting 2", so a label must not be taken for the index of the record.
        ++n;
        const Node node = AddGroupItem(
            root, platform::Format(
                      entry.Index == currentIndex ? "Setting %d [Current]" : "Setting %d", n));
        // A record that fails to load gets a line with the reason under its own node, and the loop
        // goes on with the next one.
        if (file.GetDetails(m_szFile, entry.Index, 0, 0, 1) == 1) {
            AddSettingsSet(node, file.m_Set, nullptr);
        } else {
            AddTextItem(node, RecordFailureText(file.m_Status));
        }
        Expand(node);
    }
    Expand(root);
}

// The shared shape of the parameters, treatment and response trees: the
// caller's record under its own node, then every record of the file.
template <class File, class Record, class Load, class Show>
void CFileDetailsTree::BuildListedTree(const char* currentText, bool currentIsGroup,
                                       const std::optional<Record>& record, int32_t currentIndex,
                                       const char* entryText, const char* currentEntryText,
                                       Load load, Show show) {
    // File is named by the caller and the other template types follow from the arguments. Load
    // receives the file object, index, id and a flag, and returns whether file.current may be
    // shown; show adds one record below a node. Both entry texts must contain exactly one %d,
    // since each is used as a format with the running number.
    Node root = kTop;
    const bool present = AddFileRoot(root);
    // The node is added even when there is no record, so the tree keeps the same outline.
    const Node current =
        currentIsGroup ? AddGroupItem(root, currentText) : AddTextItem(root, currentText);
    if (record) {
        show(current, *record);
    }
    Expand(current);
    if (!present) {
        Expand(root);
        return;
    }
    File file(m_Quiet, CFileHelper::SystemClock());
    file.path = m_szFile;
    // Made for the record count and the index table. Its result is not tested and its record is
    // not shown.
    load(file, 0, 0, 1);
    // With a single record in the file the list would have just one entry, so the tree stops at
    // the caller's record.
    if (file.count == 1) {
        Expand(root);
        return;
    }
    // Copied for the same reason as in BuildSettingsTree: the loads in the loop go through the
    // same file object.
    const CIndexedFile::IndexTable table = file.indexTable;
    int n = 0;
    for (const CIndexedFile::Entry& entry : table) {
        if (entry.index == CIndexedFile::kFreeIndex) {
            continue;
        }
        // Free entries are skipped before counting, so the numbers shown have no gaps even where
        // the table does.
        ++n;
        const Node node = AddGroupItem(
            root, platform::Format(entry.index == currentIndex ? currentEntryText : entryText, n));
        if (load(file, entry.index, 0, 0)) {
            show(node, file.current);
        } else {
            AddTextItem(node, RecordFailureText(file.status));
        }
        Expand(node);
    }
    Expand(root);
}

void CFileDetailsTree::BuildParametersTree() {
    // Only the file class is given; the record type is deduced from the optional. The first lambda
    // adapts the load method of this file class to the common shape, and the second picks the Add
    // method for its records.
    BuildListedTree<CParamFile>(
        "Current Parameter", true, m_ParamSet, m_ParamSet ? m_ParamSet->index : -1, "Parameter %d",
        "Parameter %d [Current]",
        [](CParamFile& f, int32_t index, int32_t id, int stored) {
            return f.LoadOrDefault(index, id, stored, 1) == 1;
        },
        [this](Node node, const ParamSet& set) { AddParameterSet(node, set); });
}

void CFileDetailsTree::BuildTreatmentTree() {
    // Uses LoadOrReport where the parameters tree uses LoadOrDefault; the rest of the course is
    // that of BuildListedTree.
    BuildListedTree<CTreatmentFile>(
        "Current Treatment", false, m_Treatment, m_Treatment ? m_Treatment->Index : -1,
        "Treatment Group %d", "Treatment Group %d [Current]",
        [](CTreatmentFile& f, int32_t index, int32_t id, int stored) {
            return f.LoadOrReport(index, id, stored, 1) == 1;
        },
        [this](Node node, const TreatmentGroup& group) { AddTreatmentGroup(node, group); });
}

void CFileDetailsTree::BuildResponseTree() {
    BuildListedTree<CResponseFile>(
        "Current Response", false, m_Response, m_Response ? m_Response->Index : -1, "Response %d",
        "Response %d [Current]",
        [](CResponseFile& f, int32_t index, int32_t id, int stored) {
            // A response whose values fail the check was still read: it is
            // shown as stored.
            return f.LoadAndCheck(index, id, stored, 1) == 1 || f.status == kStatusInvalidValues;
        },
        [this](Node node, const Response& response) { AddResponse(node, response); });
}

// Works from the bytes passed to SetBatchResponse alone. The file is checked for existence but not
// read, and that check decides whether the stored levels are listed after the current one.
void CFileDetailsTree::BuildBatchResponseTree() {
    // With either record absent the model stays completely empty, without even a file root.
    if (!m_Batch || !m_Level) {
        return;
    }
    Node root = kTop;
    const bool present = AddFileRoot(root);
    const Node name = AddBatchHead(root, m_Batch->head);
    const Node current = AddTextItem(name, "Current Batch Response");
    AddBatchLevel(current, *m_Level);
    if (!present) {
        Expand(root);
        return;
    }
    for (int k = 0; k < CBatchResponseFile::kLevels; ++k) {
        // The stored level number counts from 0 and the label from 1: a currentLevel of 2 marks
        // the node "Level 3 [Current]".
        const Node level = AddGroupItem(
            name, platform::Format(k == m_Batch->currentLevel ? "Level %d [Current]" : "Level %d",
                                   k + 1));
        AddBatchLevel(level, m_Batch->levels[static_cast<size_t>(k)]);
    }
    Expand(root);
}

// ---------------------------------------------------------------------------
// User and settings files

void CFileDetailsTree::AddSettingsSet(Node parent, const SetRecord& set, const AddOnLine* addOn) {
    const Node name = AddGroupItem(parent, set.Name);
    AddTextItem(name, set.Description);
    AddTextItem(name, platform::Format("IDX= %d, ID = %d", set.Index, set.Id));
    const Node params = AddGroupItem(parent, "Parameters");
    CParamFile file(m_Quiet, CFileHelper::SystemClock());
    file.path = set.Params.Path;
    if (file.LoadOrDefault(set.Params.Index, set.Params.Id, 0, 1) == 1) {
        // The line goes next to the port line of the user details, outside the parent given here.
        // InsertAfter is needed because other nodes have been added since that port line.
        if (file.current.addOnType != 0 && addOn != nullptr) {
            m_Model.InsertAfter(
                addOn->parent, addOn->after,
                platform::Format("Connect to %s on Com Port %d",
                                 CPluginTexts().GetPluginName(file.current.addOnType, 0).c_str(),
                                 addOn->port),
                false);
        }
        AddTextItem(params, set.Params.Path);
        AddLinkedParameterSet(params, file.current);
    } else {
        AddTextItem(params, "Errors Loading File");
    }
    // The probe type comes from the parameter set, not from the setting itself, so the parameter
    // file has to be loaded before the recording is added.
    AddRecording(parent, set, DefinitionOf(file.current).ProbeBaseType == kClosedSystemProbe);
    Expand(params);
    Expand(parent);
}

// Puts the probe, chamber and light names in front of the full parameter set, and the add-on
// details behind it.
void CFileDetailsTree::AddLinkedParameterSet(Node parent, const ParamSet& set) {
    const ProbeDefinition def = DefinitionOf(set);
    CHqvFile hqv(m_szAppFolder);
    // Each Set call fills the name members of hqv that are read below, so both must come before
    // the first AddTextItem.
    hqv.SetProbeType(def.ProbeBaseType, 1);
    hqv.SetChamberType(def.ProbeBaseType, def.ChamberType, def.LightType, 1);
    AddTextItem(parent, hqv.m_ProbeName);
    AddTextItem(parent, hqv.m_ChamberName);
    // The light type appears only for probe types 1 to 3 with a light type other than -1. In other
    // cases an item with empty text is added in its place.
    AddTextItem(
        parent,
        IsLeafCuvette(def.ProbeBaseType) && def.LightType != -1
            ? platform::Format(" [%s]", CBLine2Texts().GetLightTypeText(def.LightType, 1).c_str())
            : std::string());
    Expand(parent);
    AddParameterSet(parent, set);
    if (set.addOnType != 0) {
        AddAddOn(parent, set);
    }
}

// Type 0 means no add-on and adds nothing. Only type 1 has a file whose definition is shown;
// another value, such as 7, gives the single line "Unknown Add-In Type [7]".
void CFileDetailsTree::AddAddOn(Node parent, const ParamSet& set) {
    if (set.addOnType == 0) {
        return;
    }
    if (set.addOnType != 1) {
        AddTextItem(parent, platform::Format("Unknown Add-In Type [%d]", set.addOnType));
        return;
    }
    const CPluginTexts texts;
    const Node addOn = AddGroupItem(
        parent, platform::Format("Add-In = %s [%s]", texts.GetPluginName(set.addOnType, 0).c_str(),
                                 texts.GetPluginName(set.addOnType, 1).c_str()));
    const std::string path = set.addOnFile.Get();
    // The path is added before the load, so it is visible even when the file cannot be read.
    AddTextItem(addOn, path);
    CKflFile file(m_Quiet, CFileHelper::SystemClock());
    file.path = path;
    if (file.LoadOrDefault(set.addOnIndex, set.addOnId, 0, 1) == 1) {
        const KflDefinition& def = file.current;
        const Node name = AddGroupItem(addOn, def.Name.Get());
        AddTextItem(name, def.Description.Get());
        const Node idx =
            AddGroupItem(name, platform::Format("IDX= %d [ID = %d]", def.Index, def.Id));
        AddTextItem(idx, platform::Format("Mod Level = %d", def.ModulationLevel));
        AddTextItem(idx, platform::Format("Gain = %d", def.Gain));
    } else {
        AddTextItem(addOn, "Unable to load file");
    }
}

// The recording type decides which linked file is opened: 3 takes a single response and 10 a whole
// batch response, both through the Response path of the set. Other types show the text alone.
void CFileDetailsTree::AddRecording(Node parent, const SetRecord& set, bool closedSystem) {
    const Node recording = AddGroupItem(parent, "Recording");
    // This CSetFile serves only to produce the text. The set is assigned to it directly, and no
    // file is loaded through it.
    CSetFile texts;
    texts.m_Set = set;
    const Node text = AddGroupItem(
        recording,
        OneLine(closedSystem ? texts.GetDeltaCO2Text() : texts.GetRecordingText(), " - : - "));
    if (set.RecordingType == 3) {
        CResponseFile file(m_Quiet, CFileHelper::SystemClock());
        file.path = set.Response.Path;
        // Only a result of 1 is accepted here. BuildResponseTree also shows a response that was
        // read but failed the value check; this branch reports it as a failed load.
        if (file.LoadAndCheck(set.Response.Index, set.Response.Id, 0, 1) == 1) {
            AddTextItem(recording, set.Response.Path);
            AddResponse(recording, file.current);
        } else {
            AddTextItem(recording, "Failed to load file");
        }
    } else if (set.RecordingType == 10) {
        AddBatchResponseFile(recording, set.Response.Path);
    }
    // Hangs below the recording text, not beside it, whereas the response details above are
    // children of the recording node.
    const Node treatment = AddGroupItem(text, "Treatment");
    // Closed system probes have their own treatment switch in the set. Where the chosen switch is
    // 0, the treatment file is not opened at all.
    const int32_t useTreatments = closedSystem ? set.SoilUseTreatments : set.UseTreatments;
    if (useTreatments == 0) {
        AddTextItem(treatment, "Treatments Disabled");
    } else {
        CTreatmentFile file(m_Quiet, CFileHelper::SystemClock());
        file.path = set.Treatment.Path;
        if (file.LoadOrReport(set.Treatment.Index, set.Treatment.Id, 0, 1) == 1) {
            AddTextItem(treatment, set.Treatment.Path);
            AddTreatmentGroup(treatment, file.current);
        } else {
            AddTextItem(treatment, "Errors Loading File");
        }
    }
    Expand(parent);
    Expand(recording);
}

// Reads the batch file from disk, unlike BuildBatchResponseTree, which uses the caller's bytes. No
// level is marked as current.
void CFileDetailsTree::AddBatchResponseFile(Node parent, const std::string& path) {
    CBatchResponseFile file(m_Quiet, CFileHelper::SystemClock());
    file.path = path;
    if (file.Load(1) != 1) {
        AddTextItem(parent, "Failed to load file");
        return;
    }
    const Node head = AddBatchHead(parent, file.head);
    for (int n = 1; n <= CBatchResponseFile::kLevels; ++n) {
        const Node level = AddGroupItem(head, platform::Format("Level %d", n));
        // n counts from 1 for the label, so the array index is one lower.
        AddBatchLevel(level, file.levels[static_cast<size_t>(n - 1)]);
    }
}

// ---------------------------------------------------------------------------
// Parameter sets

void CFileDetailsTree::AddParameterSet(Node parent, const ParamSet& set) {
    const Node name = AddGroupItem(parent, set.name.Get());
    AddTextItem(name, set.description.Get());
    const Node idx = AddGroupItem(name, platform::Format("IDX= %d [ID=%d]", set.index, set.id));
    AddSystemSetup(idx, set);
    AddAnalyserSettings(idx, set);
    AddCuvetteEnvironment(idx, set);
    AddAnalogueOutputs(idx, set);
    AddInternalRecording(idx, set);
    AddProbeDetails(idx, set);
    Expand(name);
}

void CFileDetailsTree::AddSystemSetup(Node parent, const ParamSet& set) {
    const ProbeDefinition def = DefinitionOf(set);
    CHqvFile hqv(m_szAppFolder);
    const Node setup = AddGroupItem(parent, "System Setup");

    const Node pelno = AddGroupItem(setup, "Pelno Probe Type");
    // The class is worked out from the probe and chamber type first, because SetProbeClassText
    // takes the class and fills the text member read on the next line.
    hqv.SetProbeClassText(hqv.GetProbeClass(set.iProbeType, def.ChamberType));
    AddTextItem(pelno, hqv.m_ProbeClassText);

    const Node probe = AddGroupItem(setup, "Probe Type");
    // The same hqv object is refilled for each part of this section, so its members must be read
    // before the next Set call changes them.
    hqv.SetProbeType(set.iProbeType, 1);
    AddTextItem(probe, platform::Format("%s [%s]", hqv.m_ProbeName.c_str(),
                                        hqv.m_ProbeDescription.c_str()));

    const Node chamber = AddGroupItem(setup, "HQV Type");
    hqv.SetChamberType(def.ProbeBaseType, def.ChamberType, def.LightType, 1);
    AddTextItem(chamber, platform::Format("%s [%s]", hqv.m_ChamberName.c_str(),
                                          hqv.m_ChamberDescription.c_str()));
    AddTextItem(chamber, platform::Format("Boundary Layer Resistance = %.2f m²/s/mol", D(set.fRB)));

    const Node air = AddGroupItem(
        setup,
        platform::Format("Air Supply [%s]", CBLine1Texts().GetPumpModeText(set.iPumpMode).c_str()));
    const Node flow = AddGroupItem(air, "Cuvette Flow");
    AddTextItem(flow, platform::Format("%.0f ml/min", D(set.fFlow)));

    const CBLine2Texts line2;
    const Node light = AddGroupItem(setup, "Light Settings");
    const Node lightType = AddGroupItem(light, "Light Type");
    AddTextItem(lightType, line2.GetLightTypeText(set.iLightType, 0));
    const Node control = AddGroupItem(
        light,
        platform::Format("Light Control [%s]", line2.GetLightControlText(set.iPARType).c_str()));
    const Node par = AddGroupItem(control, "PAR Control Value");
    AddTextItem(par, platform::Format("%d µmol/m²/s",
                                      set.iPARType != 0 ? int{set.iPARType} : set.iControlP));

    const Node leaf = AddGroupItem(setup, "Leaf Settings");
    const Node area = AddGroupItem(leaf, "Leaf Area");
    AddTextItem(area, platform::Format("%.2f cm²", D(set.fLAR)));
    const Node method = AddGroupItem(leaf, "Leaf Temperature Determination");
    AddTextItem(method, line2.GetLeafTempMethodText(set.iLTCal));
    const Node ratio = AddGroupItem(leaf, "Stomatal Ratio (Upper Surface)");
    // Stored as a fraction and shown as a percentage without decimals: 0.5 becomes "50 %".
    AddTextItem(ratio, platform::Format("%.0f %%", D(set.fRSFract) * 100.0));
}

void CFileDetailsTree::AddAnalyserSettings(Node parent, const ParamSet& set) {
    const Node analyser = AddGroupItem(parent, "Analyser Settings");
    const Node zero = AddGroupItem(analyser, "Zero / Diff Bal Mode");
    AddTextItem(zero, CBLine1Texts().GetZeroTypeText(set.iZType, 0));
    const Node flow = AddGroupItem(analyser, "Analysis Flow");
    AddTextItem(flow, platform::Format("%d ml/min", set.iSampleFlow));
    const Node averaging = AddGroupItem(analyser, "Averaging Limit");
    // The limit is stored in tenths of a ppm.
    AddTextItem(averaging, set.iAVBit == 1 ? std::string("Disabled")
                                           : platform::Format("%.2f ppm [Set to %d]",
                                                              set.iAVBit / 10.0, set.iAVBit));
}

void CFileDetailsTree::AddCuvetteEnvironment(Node parent, const ParamSet& set) {
    const ProbeDefinition def = DefinitionOf(set);
    CHqvFile hqv(m_szAppFolder);
    // The class, not the bare probe type, is what IsControlAvailable takes to decide on the
    // temperature and light sections below.
    const int probeClass = hqv.GetProbeClass(def.ProbeBaseType, def.ChamberType);
    const CBLine4Texts texts;
    const Node env = AddGroupItem(parent, "Cuvette Environment");

    const Node co2 = AddGroupItem(env, "CO2 Control");
    AddTextItem(co2, texts.GetCO2ControlText(set.iCType, set.iPumpMode));
    // Pump mode 0 leaves out the control value here and for H2O below; the control text itself is
    // still shown.
    if (set.iPumpMode != 0) {
        AddTextItem(co2, platform::Format("CO2 Control Value = %d ppm", set.iControlC));
    }
    const Node h2o = AddGroupItem(env, "H2O Control");
    AddTextItem(h2o, texts.GetH2OControlText(set.iHType, set.iPumpMode));
    if (set.iPumpMode != 0) {
        AddTextItem(h2o, platform::Format("H2O Control Value = %d %s", set.iControlH,
                                          texts.GetH2OUnitText(set.iHType).c_str()));
    }
    const Node temperature = AddGroupItem(env, "Temperature Control");
    if (texts.IsControlAvailable(probeClass, 0, 0, 1, CBLine4Texts::kTemperature, 0) == 1) {
        const int v = set.iControlT;
        const std::string text = texts.GetTempControlText(static_cast<float>(v));
        // At 0 and 50 the text stands alone. Other values are appended in degrees, so 25 gives the
        // text followed by "= 25 °C".
        AddTextItem(temperature,
                    v == 0 || v == 50 ? text : platform::Format("%s = %d °C", text.c_str(), v));
    } else {
        AddTextItem(temperature, "Temperature Control Unavailable");
    }
    const Node light = AddGroupItem(env, "Light Control");
    if (texts.IsControlAvailable(probeClass, 0, set.iPARType, 1, CBLine4Texts::kPAR, 0) == 1) {
        AddTextItem(light, platform::Format("PAR Control = %d µmol/m²/s", set.iControlP));
    } else {
        AddTextItem(light, "PAR Control Unavailable");
    }
}

void CFileDetailsTree::AddAnalogueOutputs(Node parent, const ParamSet& set) {
    const Node outputs = AddGroupItem(parent, "Analogue Outputs");
    const Node co2 = AddGroupItem(outputs, "CO2 Values");
    AddTextItem(co2, platform::Format("Low CO2 = %d ppm", set.fLowC));
    AddTextItem(co2, platform::Format("High CO2 = %d ppm", set.fHighC));
    AddTextItem(co2, platform::Format("CO2 Difference = %d ppm", set.fCDiff));
    AddTextItem(co2, platform::Format("Cal CO2 = %d ppm", set.fCalCO2));
    const Node h2o = AddGroupItem(outputs, "H2O Values");
    AddTextItem(h2o, platform::Format("Low H2O = %d mb", set.fLowH));
    AddTextItem(h2o, platform::Format("High H2O = %d mb", set.fHighH));
    AddTextItem(h2o, platform::Format("H2O Difference = %d mb", set.fHDiff));
    AddTextItem(h2o, platform::Format("Cal H2O = %.2f mb", D(set.fCalH2O)));
}

void CFileDetailsTree::AddInternalRecording(Node parent, const ParamSet& set) {
    const Node recording = AddGroupItem(parent, "Internal Recording");
    // The interval is stored in steps of ten seconds, and 0 switches the recording off. A stored 6
    // reads "every 60 s [Set To 6]".
    AddTextItem(recording, set.iRecTimeStore == 0
                               ? std::string("Internal Recording Disabled")
                               : platform::Format("Internal Recording every %d s [Set To %d]",
                                                  10 * set.iRecTimeStore, set.iRecTimeStore));
}

// Shows the probe definition embedded in the parameter set, so the calibration values come from
// that copy. CHqvFile is used only for the base type names of a custom chamber.
void CFileDetailsTree::AddProbeDetails(Node parent, const ParamSet& set) {
    const ProbeDefinition def = DefinitionOf(set);
    const Node details = AddGroupItem(parent, "Cuvette \\ Probe Details");

    const Node info = AddGroupItem(details, "Cuvette \\ Probe Information");
    AddTextItem(info, "Name = " + def.Name);
    AddTextItem(info, "Description = " + def.Description);
    if (def.ChamberType >= kFirstCustomChamber) {
        const Node custom = AddGroupItem(info, "Custom Probe Type");
        CHqvFile hqv(m_szAppFolder);
        hqv.SetProbeType(def.ProbeBaseType, 1);
        AddTextItem(custom, "Probe Base Type = " + hqv.m_ProbeName);
        // Looks up the base type of the custom chamber, not its own type, to show which chamber it
        // derives from.
        hqv.SetChamberType(def.ProbeBaseType, def.ChamberBaseType, def.LightType, 1);
        AddTextItem(custom, "Chamber Base Type = " + hqv.m_ChamberName);
    } else {
        AddTextItem(info, "Standard Probe Type");
    }

    const Node light = AddGroupItem(details, "Light Settings");
    AddTextItem(light, platform::Format("Max Q = %d µmol/m²/s", def.fMaxQ));
    const Node type = AddGroupItem(light, CBLine2Texts().GetLightTypeText(def.LightType, 0));
    const Node par = AddGroupItem(type, platform::Format("PAR X = %.2f", D(def.fPARX)));
    // In this array and in the transmission factors, index 0 is ambient, 1 is LED and 2 is
    // tungsten. They are listed in reverse, so the index must be changed together with its label.
    AddTextItem(par, platform::Format("PAR X [Tungsten] = %.2f", D(def.PARFactors[2])));
    AddTextItem(par, platform::Format("PAR X [LED] = %.2f", D(def.PARFactors[1])));
    AddTextItem(par, platform::Format("PAR X [Ambient] = %.2f", D(def.PARFactors[0])));
    const Node trans = AddGroupItem(type, platform::Format("Trans = %.2f", D(def.Transmission)));
    AddTextItem(trans, platform::Format("Trans [Tungsten] = %.2f", D(def.TransmissionFactors[2])));
    AddTextItem(trans, platform::Format("Trans [LED] = %.2f", D(def.TransmissionFactors[1])));
    AddTextItem(trans, platform::Format("Trans [Ambient] = %.2f", D(def.TransmissionFactors[0])));

    const Node cooling = AddGroupItem(details, "Cooling");
    AddTextItem(cooling, platform::Format("Max Cooling = %.0f bits", D(def.fMaxCool)));
    AddTextItem(cooling, platform::Format("Delta Cooling = %.0f bits", D(def.fDeltaCool)));

    const Node flows = AddGroupItem(details, "Flows");
    AddTextItem(flows, platform::Format("Flow = %.0f ml/s", D(def.Flow)));
    AddTextItem(flows, platform::Format("Flow Zero = %.0f bits", D(def.fFlowZero)));
    AddTextItem(flows, platform::Format("Flow Factor = %.0f", D(def.fFlowX)));

    const Node radiation = AddGroupItem(details, "Radiation Sensor");
    AddTextItem(radiation, platform::Format("RAD X = %.0f ", D(def.fRadX)));
}

// ---------------------------------------------------------------------------
// Responses, batch responses and treatment groups

void CFileDetailsTree::AddResponse(Node parent, const Response& r) {
    const Node name = AddGroupItem(parent, r.Name.Get());
    AddTextItem(name, r.Description.Get());
    AddTextItem(name, platform::Format("IDX = %d [ID = %d]", r.Index, r.Id));
    const Node details = AddGroupItem(name, "Details");
    AddTextItem(details, r.Automatic == 1 ? "Automatic Response" : "Manual Response");
    std::string records =
        platform::Format("%d Records every %.2f seconds", r.RepeatsPerLevel, D(r.RecordInterval));
    // The steady value is added to the line only when the switch is exactly 1.
    if (r.UseSteadyPn == 1) {
        records += platform::Format(" [Steady PN = %.2f]", D(r.SteadyPnValue));
    }
    AddTextItem(details, records);
    AddTextItem(details, platform::Format("Settle Time = %.2f", D(r.ZeroSettleTime)));
    AddControlOptions(details, r);
    const Node levels = AddGroupItem(details, "Response Levels");
    for (int k = 0; k < Response::kLevels; ++k) {
        const ResponseLevel& level = r.Levels[static_cast<size_t>(k)];
        const Node node = AddGroupItem(
            levels, platform::Format("Level %d [Settle= %.1f] ", k + 1, D(level.Settle)) +
                        (level.Enabled == 1.0f ? "[Enabled]" : "[Disabled]"));
        // Padded with zeros to four digits, so a CO2 of 400 appears as "0400".
        AddTextItem(node, platform::Format("CO2= %04.0f,H2O= %04.0f", D(level.CO2), D(level.H2O)));
    }
    // The details node is not opened here. The levels are marked open all the same, so they unfold
    // along with it.
    Expand(parent);
    Expand(name);
    Expand(levels);
}

void CFileDetailsTree::AddControlOptions(Node parent, const Response& r) {
    const CBLine4Texts texts;
    const Node options = AddGroupItem(parent, "Control Options");
    AddTextItem(options, "CO2 Type = " + texts.GetCO2ControlText(r.CO2ControlType, 1));
    AddTextItem(options, "H2O Type = " + texts.GetH2OControlText(r.H2OControlType, 1));
    // The value passes through an unsigned 32-bit integer before it becomes a float, so a negative
    // integer would arrive as a very large positive number.
    AddTextItem(options, "Temperature = " + texts.GetTempControlText(static_cast<float>(
                                                static_cast<uint32_t>(r.TempControl))));
    // Light type 0 wins over the entry flag: the line is then "Ambient" whatever PAREntered holds.
    // Only with another light type does the flag choose between automatic and manual.
    AddTextItem(options, r.LightType == 0    ? "PAR Type = Ambient"
                         : r.PAREntered == 0 ? "PAR Type = Auto. Light Unit"
                                             : "PAR Type = Manual Light Unit");
}

// Lists all item slots of the group, the disabled ones too, so item numbers always match the
// positions in the record plus one.
void CFileDetailsTree::AddTreatmentGroup(Node parent, const TreatmentGroup& group) {
    const Node name = AddGroupItem(parent, group.Name.Get());
    AddTextItem(name, group.Description.Get());
    AddTextItem(name, platform::Format("IDX = %d [ID = %d]", group.Index, group.Id));
    const Node items = AddGroupItem(name, "Items");
    for (int k = 0; k < TreatmentGroup::kItems; ++k) {
        const size_t i = static_cast<size_t>(k);
        const Node item =
            AddGroupItem(items, platform::Format("Item %d ", k + 1) +
                                    (group.ItemEnabled[i] == 1 ? "[Enabled]" : "[Disabled]"));
        AddTextItem(item, group.ItemName[i].Get());
        AddTextItem(item, group.ItemDescription[i].Get());
    }
    Expand(parent);
    Expand(name);
    Expand(items);
}

// Returns the name node so that callers can hang the levels below it, next to the description and
// the id.
Node CFileDetailsTree::AddBatchHead(Node parent, const BatchHead& head) {
    const Node name = AddGroupItem(parent, head.Name.Get());
    AddTextItem(name, head.Description.Get());
    AddTextItem(name, platform::Format("ID = %d", head.Id));
    Expand(name);
    Expand(parent);
    return name;
}

// A disabled level only gets another heading; its options, response and treatment links are shown
// all the same.
void CFileDetailsTree::AddBatchLevel(Node parent, const BatchLevel& level) {
    const Node options =
        AddGroupItem(parent, level.Enabled != 0 ? "Level Options" : "Level Disabled");
    AddTextItem(options, level.AutoSettle == 1 ? "Auto Zeroing" : "No Auto Zero");
    // Counts below 2 read as a single run, so 0 and 1 look alike.
    AddTextItem(options, level.RepeatCount >= 2
                             ? platform::Format("Level Repeat = %d", level.RepeatCount)
                             : std::string("Level runs once"));
    AddTextItem(options, level.ShowPrompt == 1 ? "Prompt = " + level.Prompt.Get()
                                               : std::string("No Prompt"));
    const Node response = AddGroupItem(parent, "Response Details");
    AddTextItem(response, level.RspName.Get());
    AddTextItem(response, level.RspPath.Get());
    AddTextItem(response, platform::Format("IDX = %d [ID=%d]", level.RspIndex, level.RspId));
    const Node treatment = AddGroupItem(parent, "Treatment Details");
    AddTextItem(treatment, level.TrtName.Get());
    AddTextItem(treatment, level.TrtPath.Get());
    AddTextItem(treatment, platform::Format("IDX = %d [ID=%d]", level.TrtIndex, level.TrtId));
    const Node item = AddGroupItem(treatment, "Referenced Treatment Item");
    // The stored item index counts from 0, so 0 is shown as "Item 1". It is widened to 64 bits
    // before 1 is added, which keeps the largest 32-bit index from overflowing.
    AddTextItem(item, platform::Format(
                          "Item %lld [%s (%s)]", static_cast<long long>(level.TrtItemIndex) + 1,
                          level.TrtItemName.Get().c_str(), level.TrtItemDescription.Get().c_str()));
    Expand(parent);
}

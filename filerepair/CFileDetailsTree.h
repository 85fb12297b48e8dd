#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "filerepair/CDetailsTreeModel.h"
#include "filerepair/CQuietHost.h"
#include "lib/settings/CBatchResponseFile.h"
#include "lib/settings/CParamFile.h"
#include "lib/settings/CResponseFile.h"
#include "lib/settings/CSetFile.h"
#include "lib/settings/CTreatmentFile.h"
#include "platform/ui/TreeView.h"

// The read-only tree of a user, settings, parameters, response,
// batch-response or treatment file and of the files it refers to. The
// caller's record is copied when it is set; the tree is built once, first as
// a model, then into the control. Every file is read quietly: what cannot be
// read shows as a node text.
class CFileDetailsTree : public platform::TreeView {
public:
    using Node = CDetailsTreeModel::Node;
    static constexpr Node kTop = CDetailsTreeModel::kTop;

    // A batch response as its caller holds it: the head, the ten levels in
    // file order and the index of the current level.
    struct BatchImage {
        static constexpr size_t kSize = 16096;
        static constexpr size_t kOffCurrentLevel = 16092;
        BatchHead head;
        std::array<BatchLevel, CBatchResponseFile::kLevels> levels{};
        int32_t currentLevel = 0;

        static BatchImage Read(const uint8_t* in);
    };

    // The line of the user tree that names the add-on module and its port:
    // it goes right after the analyser's port line once the module's type is
    // known.
    struct AddOnLine {
        Node parent = kTop;
        Node after = kTop;
        int port = 0;
    };

    CFileDetailsTree() = default;

    // The file and the caller's record (its bytes on file; null for none).
    void SetTreatment(const std::string& file, const uint8_t* head, const uint8_t* items);
    void SetResponse(const std::string& file, const uint8_t* response);
    void SetParameters(const std::string& file, const uint8_t* set, const std::string& appFolder);
    void SetBatchResponse(const std::string& file, const uint8_t* batch, const uint8_t* level);
    // The set's graph and range blocks are not shown.
    void SetSettings(const std::string& file, const uint8_t* main, const uint8_t* graph,
                     const uint8_t* ranges, const std::string& appFolder);
    void SetUser(const std::string& file, const std::string& appFolder);

    int GetKind() const { return m_iKind; }
    // The dialog's caption for the kind.
    std::string GetTitle() const;
    // Builds the kind's tree as a model and fills the control from it.
    void BuildTree();
    // Builds the model only.
    const CDetailsTreeModel& BuildModel();
    const CDetailsTreeModel& Model() const { return m_Model; }

    // The node rules: a value node, or a branch head, as the last child.
    Node AddTextItem(Node parent, const std::string& text);
    Node AddGroupItem(Node parent, const std::string& text);

    // The subtrees of records (the parent is the node they go under).
    void AddSettingsSet(Node parent, const SetRecord& set, const AddOnLine* addOn);
    void AddLinkedParameterSet(Node parent, const ParamSet& set);
    void AddAddOn(Node parent, const ParamSet& set);
    void AddRecording(Node parent, const SetRecord& set, bool closedSystem);
    void AddBatchResponseFile(Node parent, const std::string& file);
    void AddParameterSet(Node parent, const ParamSet& set);
    void AddSystemSetup(Node parent, const ParamSet& set);
    void AddAnalyserSettings(Node parent, const ParamSet& set);
    void AddCuvetteEnvironment(Node parent, const ParamSet& set);
    void AddAnalogueOutputs(Node parent, const ParamSet& set);
    void AddInternalRecording(Node parent, const ParamSet& set);
    void AddProbeDetails(Node parent, const ParamSet& set);
    void AddResponse(Node parent, const Response& response);
    void AddControlOptions(Node parent, const Response& response);
    void AddTreatmentGroup(Node parent, const TreatmentGroup& group);
    Node AddBatchHead(Node parent, const BatchHead& head);
    void AddBatchLevel(Node parent, const BatchLevel& level);

    // The node that stands for a record, or the settings file of a user,
    // that could not be read: the file's status, never another record.
    static std::string RecordFailureText(int status);
    static std::string SettingsFailureText(int status);

private:
    // The file trees.
    void BuildUserTree();
    void BuildSettingsTree();
    void BuildParametersTree();
    void BuildTreatmentTree();
    void BuildResponseTree();
    void BuildBatchResponseTree();

    template <class File, class Record, class Load, class Show>
    void BuildListedTree(const char* currentText, bool currentIsGroup,
                         const std::optional<Record>& record, int32_t currentIndex,
                         const char* entryText, const char* currentEntryText, Load load, Show show);

    void Expand(Node node) { m_Model.Expand(node); }
    // Adds the root of a file tree: the path, or "Unnamed File"; true when
    // the file is there to be listed.
    bool AddFileRoot(Node& root);
    // Fills the control from the model.
    void FillControl();

    CDetailsTreeModel m_Model;
    CQuietHost m_Quiet;
    int m_iKind = 0;
    std::string m_szFile;
    std::string m_szAppFolder;
    std::optional<TreatmentGroup> m_Treatment;
    std::optional<Response> m_Response;
    std::optional<BatchImage> m_Batch;
    std::optional<BatchLevel> m_Level;
    std::optional<ParamSet> m_ParamSet;
    std::optional<SetRecord> m_SetMain;
};

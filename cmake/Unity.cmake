# Unity build: the sources of each target compiled in batches, one compiler
# run a batch, so the headers every file includes (the standard library,
# GoogleTest) are read and their templates compiled once a batch instead of
# once a file. On by default, so that a developer's build meets the clashes
# that CI's would; -DORVANE_UNITY=OFF builds file by file.
#
# A batch is one translation unit: file-local names (in an anonymous
# namespace, or static) of two files of a batch clash. Rename one, or list the
# file below: it is then compiled on its own.
option(ORVANE_UNITY "Compile each target's sources in batches (unity build)" ON)
set(ORVANE_UNITY_BATCH_SIZE 8 CACHE STRING "Sources a unity batch")
if(ORVANE_UNITY AND NOT DEFINED CMAKE_UNITY_BUILD)
    set(CMAKE_UNITY_BUILD ON)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE ${ORVANE_UNITY_BATCH_SIZE})
endif()

set(ORVANE_UNITY_SKIP
    analysis/dialogs/CExportRun.cpp
    analysis/dialogs/CInfoRecordingPage.cpp
    analysis/dialogs/CSessionCountRewrite.cpp
    analysis/dialogs/tests/InfoPagesTest.cpp
    analysis/dialogs/tests/InformationDlgTest.cpp
    analysis/dialogs/tests/QuickCheckFaultsTest.cpp
    analysis/dialogs/tests/QuickCheckTest.cpp
    analysis/dialogs/tests/RecalPanelsTest.cpp
    analysis/dialogs/tests/RecalRunTest.cpp
    analysis/dialogs/tests/RecalValuesTest.cpp
    analysis/dialogs/tests/TraceColumnsTest.cpp
    analysis/dialogs/tests/WrittenModelTest.cpp
    analysis/model/tests/BuiltModelTest.cpp
    analysis/model/tests/CDataSessionTest.cpp
    analysis/model/tests/CRecordFileReaderTest.cpp
    analysis/model/tests/DataRunsTest.cpp
    analysis/model/tests/KflLineItemsTest.cpp
    analysis/model/tests/ReaderOutOfMemoryTest.cpp
    analysis/model/tests/RecordYearsTest.cpp
    analysis/model/tests/SessionPointsOnDemandTest.cpp
    analysis/model/tests/StructureLineItemsTest.cpp
    app/CMainDlgAddOnRecording.cpp
    app/CMainDlgDump.cpp
    app/CMainDlgLines.cpp
    app/CMainDlgRecording.cpp
    app/CMainDlgTransfer.cpp
    app/CMainDlgUtilities.cpp
    controls/calibration/CalibConfirmDlg.cpp
    controls/diagnostics/CDiagDlgFour.cpp
    controls/diagnostics/CDiagDlgOne.cpp
    controls/diagnostics/CDiagDlgThree.cpp
    controls/diagnostics/CDiagDlgTwo.cpp
    controls/diagnostics/CExtDiagWnd.cpp
    controls/diagnostics/CValueStatic.cpp
    controls/diagnostics/tests/ReviewTest.cpp
    controls/graph/CPlotwickCtrl.cpp
    controls/livedata/CNimbrelCtrlRecords.cpp
    controls/recording/ResponseSelectDlg.cpp
    controls/recording/tests/RecordingFaceTest.cpp
    controls/recording/tests/TreatmentEditorTest.cpp
    controls/soil/CGraphOptionsDlg.cpp
    controls/users/CMendraCtrlHeader.cpp
    controls/users/NewUserDlg.cpp
    controls/users/ParamDlgBLine3.cpp
    controls/users/ParamDlgBLine4.cpp
    controls/users/ParamDlgBLine5.cpp
    controls/users/ParametersEditor.cpp
    controls/users/QuickInfo.cpp
    controls/users/UserLoginDlg.cpp
    controls/users/tests/ParamDlgBLine4Test.cpp
    controls/users/tests/ParamDlgBLine6Test.cpp
    controls/users/tests/ParametersEditorTest.cpp
    filerepair/CSetFileErrorDlg.cpp
    filerepair/CTreatmentFileErrorDlg.cpp
    filerepair/tests/FileDetailsTreeTest.cpp
    filerepair/tests/UserAndAddOnErrorDlgTest.cpp
    lib/records/tests/InstrumentTextsTest.cpp
    lib/settings/CSetFileGraphPrefs.cpp
    link/tests/CLineReaderTest.cpp
    tools/analyser-sim/tests/SimCalibrationTest.cpp
)

# Marks the listed files in the folders that make their targets (a module's
# tests/ belong to the module's folder). Called once every folder is added.
function(orvane_unity_skip)
    foreach(file IN LISTS ORVANE_UNITY_SKIP)
        get_filename_component(dir "${file}" DIRECTORY)
        string(REGEX REPLACE "/(tests|e2e)$" "" dir "${dir}")
        set_source_files_properties("${PROJECT_SOURCE_DIR}/${file}"
            DIRECTORY "${PROJECT_SOURCE_DIR}/${dir}"
            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
endfunction()

#pragma once

// The object names of the windows' widgets, kept from the original program:
// scripts and tests find a widget by them, so they stay as they were however
// the code calls the widget. The main window's command items are named in
// app/command_set.cpp.
namespace bidsim::project::widget_names {

// The main window (app).
inline constexpr char kMainWindow[] = "FrmMain";
inline constexpr char kFrameArea[] = "MdiArea";
inline constexpr char kMenuBar[] = "MenuBar";
inline constexpr char kToolBar[] = "ToolBar";
inline constexpr char kStatusBar[] = "StatusBar";
inline constexpr char kStatusPanelPrefix[] = "StatusPanel";  // followed by the panel's index, 0 to 3
inline constexpr char kSheetPopup[] = "dxBarPopupMenu1";
inline constexpr char kOpenDialog[] = "OpenDialog1";
inline constexpr char kSaveDialog[] = "SaveDialog1";

// A project window and its pages.
inline constexpr char kProjectWindow[] = "FrmChild";
inline constexpr char kPages[] = "Pagectl";
inline constexpr char kInfoPage[] = "TabSheet1";
inline constexpr char kEvaluationPage[] = "TabSheet2";
inline constexpr char kChartPage[] = "TabSheet3";

// The information page.
inline constexpr char kProjectNameField[] = "TxtGcName";
inline constexpr char kBuilderField[] = "TxtBuildUnit";
inline constexpr char kAreaField[] = "TxtArea";
inline constexpr char kProjectTypeList[] = "CBoxType";
inline constexpr char kBidDateField[] = "DateTimePicker1";
inline constexpr char kBidderPickList[] = "CkBoxUnit";
inline constexpr char kCheckAllButton[] = "BtnCheckall";
inline constexpr char kClearButton[] = "BtnCancle";
inline constexpr char kExtractButton[] = "BtnDistill";

// The evaluation page: parameters, results, buttons and the sheet.
inline constexpr char kReferencePriceField[] = "TxtBdj";
inline constexpr char kLimitReductionField[] = "TxtXjXf";
inline constexpr char kWarningRuleList[] = "CBoxCost";
inline constexpr char kWarningReductionField[] = "TxtCbXf";
inline constexpr char kBasePriceRuleList[] = "CBoxNorm";
inline constexpr char kKFactorField[] = "TxtKvalue";
inline constexpr char kBelowDeductionField[] = "TxtUp";
inline constexpr char kAboveDeductionField[] = "TxtDown";
inline constexpr char kScoreDecimalsBox[] = "SpinDecimal";
inline constexpr char kAwardGroup[] = "GroupAward";
inline constexpr char kHighestScoreButton[] = "RBtnHigthScore";
inline constexpr char kLowestPriceButton[] = "RBtnLowest";
inline constexpr char kUpperLimitField[] = "TxtHightCost";
inline constexpr char kWarningValueField[] = "TxtMidCost";
inline constexpr char kBasePriceField[] = "TxtStandCost";
inline constexpr char kAwardFigureField[] = "Txtmark";
inline constexpr char kAwardCaptionLabel[] = "Label23";
inline constexpr char kValidCountField[] = "TxtMIdconst";
inline constexpr char kAnalyseButton[] = "BtnSum";
inline constexpr char kInvalidateButton[] = "BtnDepose";
inline constexpr char kSortAscendingButton[] = "BtnTaxis";
inline constexpr char kSheetView[] = "EGrid";
inline constexpr char kSplitter[] = "cxSplitter1";

// The chart page.
inline constexpr char kBarChartButton[] = "RBtnBar";
inline constexpr char kPieChartButton[] = "RBtnpie";
inline constexpr char kLineChartButton[] = "RBtnLine";
inline constexpr char kChartPrintButton[] = "BtnPrint";

// The bidder registry dialog (app).
inline constexpr char kRegistryView[] = "GridUnit";
inline constexpr char kSelectButton[] = "BtnSelect";
inline constexpr char kNewButton[] = "BtnNew";
inline constexpr char kModifyButton[] = "BtnModi";
inline constexpr char kDeleteButton[] = "BtnDelete";
inline constexpr char kCloseButton[] = "BtnClose";

// The settings dialog (app).
inline constexpr char kRowHeightBox[] = "SpRowHight";
inline constexpr char kFontField[] = "TxtFont";
inline constexpr char kFontButton[] = "BtnFont";
inline constexpr char kFontSizeField[] = "TxtSize";
inline constexpr char kOkButton[] = "BtnOK";

// The about box, the help window and the splash window (app).
inline constexpr char kProductName[] = "ProductName";
inline constexpr char kAboutText[] = "MemoInfo";
inline constexpr char kAboutNotice[] = "Label1";
inline constexpr char kAboutCloseButton[] = "Btnclose";
inline constexpr char kHelpContents[] = "Memo1";
inline constexpr char kHelpPage[] = "Memo2";
inline constexpr char kSplashWindow[] = "FrmSplash";
inline constexpr char kSplashVersion[] = "LabelVersion";

}  // namespace bidsim::project::widget_names

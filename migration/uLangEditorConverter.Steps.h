#pragma once
// The upgrade steps of the migration table, one function per step, named after
// the product and the builds they lead from and to. Only the table in
// uLangEditorConverter.cpp refers to them; everyone else reaches them through
// TOBLULangEditorConverter::Table().
//
// Every step edits the document it is given and nothing else. An edit whose
// section or key is missing does nothing, and leaves the document's Modified
// flag alone; so a document that holds nothing a step names comes out of it
// unchanged. The exception is OBLU4500To4510, which always writes "ATEForm"
// "A0" and "A1".

class TBRKIniFile;

namespace OBLUConverterSteps {

// OBLU
void OBLU3519To3550(TBRKIniFile &doc);
void OBLU3550To3600(TBRKIniFile &doc);
void OBLU3600To3601(TBRKIniFile &doc);
void OBLU3601To4000(TBRKIniFile &doc);
void OBLU4000To4002(TBRKIniFile &doc);
void OBLU4002To4010(TBRKIniFile &doc);
void OBLU4010To4011(TBRKIniFile &doc);
void OBLU4011To4113(TBRKIniFile &doc);
void OBLU4113To4500(TBRKIniFile &doc);
void OBLU4500To4510(TBRKIniFile &doc);
void OBLU4600To4700(TBRKIniFile &doc);
void OBLU4700To5000(TBRKIniFile &doc);
void OBLU5400To6000(TBRKIniFile &doc);

// LookDesigner: files of 3600 and of 3601 take the same step to 4000.
void LookDesigner3600To4000(TBRKIniFile &doc);

// Plug-ins: their files had no "VersionId" before 6000.
void PluginNimbo0To6000(TBRKIniFile &doc);
void PluginEpisodia0To6000(TBRKIniFile &doc);
void PluginPlaytrail0To6000(TBRKIniFile &doc);

} // namespace OBLUConverterSteps

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>TOBLULangEditorForm</name>
    <message numerus="yes">
        <source>, where the XML is broken. Only the %n entries before that point have been loaded.</source>
        <translation>
            <numerusform>, where the XML is broken. Only the %n entry before that point has been loaded.</numerusform>
            <numerusform>, where the XML is broken. Only the %n entries before that point have been loaded.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The localization contains %n non-translated or deprecated entries</source>
        <translation>
            <numerusform>The localization contains %n non-translated or deprecated entry</numerusform>
            <numerusform>The localization contains %n non-translated or deprecated entries</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n matches found</source>
        <translation>
            <numerusform>%n match found</numerusform>
            <numerusform>%n matches found</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n errors</source>
        <translation>
            <numerusform>%n error</numerusform>
            <numerusform>%n errors</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n warnings</source>
        <translation>
            <numerusform>%n warning</numerusform>
            <numerusform>%n warnings</numerusform>
        </translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A few German texts, enough to show that a translation is picked up. -->
<TS version="2.1" language="de_DE">
<context>
    <name>pictavo::FrmView</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Pen sample</source>
        <translation>Stiftprobe</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>A picture to show, or a folder to open.</source>
        <translation>Ein Bild zum Zeigen oder ein Ordner zum Öffnen.</translation>
    </message>
</context>
</TS>

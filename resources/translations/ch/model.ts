<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_CN">
<context>
    <name>QLabel</name>
    <message>
        <source>开</source>
        <translation>开</translation>
    </message>
    <message>
        <source>关</source>
        <translation>关</translation>
    </message>
    <message>
        <source>推子前</source>
        <translation>推子前</translation>
    </message>
    <message>
        <source>推子后</source>
        <translation>推子后</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_CN">
<context>
    <name>QLabel</name>
    <message>
        <source>正在操作48V？</source>
        <translation>正在操作48V!</translation>
    </message>
    <message>
        <source>效果1:</source>
        <translation>效果1：</translation>
    </message>
    <message>
        <source>效果2:</source>
        <translation>效果2：</translation>
    </message>
    <message>
        <source>阀值：</source>
        <translation>压缩阀值：</translation>
    </message>
    <message>
        <source>比率：</source>
        <translation>压缩比率：</translation>
    </message>
    <message>
        <source>Q:</source>
        <translation>Q：</translation>
    </message>
    <message>
        <source>延时-左</source>
        <translation>延时-左：</translation>
    </message>
</context>
</TS>

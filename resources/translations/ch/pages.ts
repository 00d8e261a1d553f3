<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_CN">
<context>
    <name>QLabel</name>
    <message>
        <source>正在操作48V？</source>
        <translation>正在操作48V!</translation>
    </message>
</context>
</TS>
